#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Stand-in of the native privacy pop-up class "com.vellmar.privacy.PrivacyPopup".
//
// "ConfigureTosAndPrivacyPolicyPopup" (pause flag) and "ShowTosAndPrivacyPolicyPopup" (eight
// texts: title, description, terms-of-service label, privacy-policy label, acknowledge label,
// terms-of-service link, privacy-policy link, cancel message) are recorded. While the pop-up
// shows it pauses the application (the engine's pause call) when so configured. It closes only
// on accept: back shows the cancel message and the pop-up stays. On accept it resumes the
// application and calls "NativePopupClosed" on "core_default_pp_tos_view" through the bridge,
// so the call arrives on the main thread in a later frame. Main thread only.
class PrivacyPopup {
 public:
  static constexpr const char* kClassName = "com.vellmar.privacy.PrivacyPopup";
  static constexpr const char* kCallbackObject = "core_default_pp_tos_view";

  struct Texts {
    std::string title;
    std::string description;
    std::string termsOfServiceLabel;
    std::string privacyPolicyLabel;
    std::string acknowledgeLabel;
    std::string termsOfServiceLink;
    std::string privacyPolicyLink;
    std::string cancelMessage;
  };

  // Registers the class on the native bridge.
  static void Install();
  [[nodiscard]] static bool IsShowing();
  [[nodiscard]] static bool PausesApplication();
  // The texts of the latest show.
  [[nodiscard]] static const Texts& ShownTexts();
  [[nodiscard]] static int ShowCount();
  // The messages the pop-up showed itself (the cancel message after back).
  [[nodiscard]] static const std::vector<std::string>& ShownMessages();
  // Called (on the main thread) each time the pop-up shows, as a user would see it.
  static void SetShownHandler(std::function<void()> handler);

  // The user's buttons.
  static void PressBack();
  static void Accept();

  static void Reset();
};

}  // namespace platform
