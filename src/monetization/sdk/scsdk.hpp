#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace sdk {

// The ad and analytics SDK's entry point, so far the least the game's screens use: remote
// parameters and the rewarded and interstitial ads, served by the device's stand-ins. The
// component sits on the root object "SCSDK", kept across scene loads, created by the first call
// that needs it.
class SCSDK final : public engine::Component {
 public:
  // Creates the root object on first use; null while no engine runs.
  static SCSDK* Instance();
  static void StartSCSDK();

  // The remote value of `key` when not empty, else the local one (none is shipped yet: empty).
  static std::string GetParameter(std::string_view key);

  static bool IsRewardedReady(const std::string& placement);
  // Shows the rewarded video; its outcome arrives as one of the three events below.
  static void ShowRewarded(const std::string& placement);
  static bool IsInterstitialReady(const std::string& placement);
  static void ShowInterstitial(const std::string& placement);

  static engine::Event<> VideoSuccessEvent;
  static engine::Event<> VideoFailEvent;
  static engine::Event<> VideoCancelEvent;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Forgets the instance and every subscriber (tests run many engines in one process).
  static void ResetForTests();

 private:
  static engine::Ref<SCSDK> instance_;
  bool failPending_ = false;  // a show the network refused: reported on the next frame
};

}  // namespace sdk
