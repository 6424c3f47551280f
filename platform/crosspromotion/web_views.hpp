#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "platform/native/native_value.hpp"

namespace platform::crosspromotion {

// Stand-in of the native web views that show banners, interstitials and rewarded ads from a
// cached HTML page and content file: the classes `WebViewBanner`, `WebViewInterstitial` and
// `WebViewRewarded` on the native-class bridge (`Install`), which records every call. They
// serve the engine that is current at the call and load only cached files: the host page and
// the content's "$asset_path_0$" must be absolute paths of existing files, anything else
// (a URL, a missing file) fails. In a later frame it answers "shown" or "failed" as the
// native side does: messages to "core_CrossPromo_banners" and "core_CrossPromo_Interstitials",
// and "OnAdEventReceived" on the listener object given with a rewarded ad (an implementation
// of `WebViewAdEventListner`; `answerShows` turns this off). Clicks and closes are raised by
// a test or the player through the operations below, on the main thread, at once. A banner
// shown over another tells the old one it was overridden. One per engine.
class WebViews final : public engine::EngineModule {
 public:
  static constexpr const char* kBannerClass = "com.vellmar.crosspromotion.WebViewBanner";
  static constexpr const char* kInterstitialClass = "com.vellmar.crosspromotion.WebViewInterstitial";
  static constexpr const char* kRewardedClass = "com.vellmar.crosspromotion.WebViewRewarded";
  static constexpr const char* kListenerInterface = "com.vellmar.crosspromotion.WebViewAdEventListner";
  static constexpr const char* kBannerCallbackObject = "core_CrossPromo_banners";
  static constexpr const char* kInterstitialCallbackObject = "core_CrossPromo_Interstitials";

  explicit WebViews(engine::Engine& engine) : engine_(engine) {}
  static WebViews& Of(engine::Engine& engine) { return engine.GetModule<WebViews>(); }

  // Registers the three classes on the native-class bridge.
  static void Install();

  // What the classes' static methods do.
  void ShowBanner(const std::string& id, const std::string& hostPath, const std::string& content);
  void HideBanner();
  void UnloadBanner();
  void ShowInterstitial(const std::string& id, const std::string& hostPath, const std::string& content);
  void ShowRewarded(const std::string& id, const std::string& hostPath, const std::string& content,
                    std::shared_ptr<NativeObject> listener);

  // What the user does in the shown web views.
  void ClickBanner();
  void ClickInterstitial();
  void CloseInterstitial();
  void ClickRewarded();
  // Closes the rewarded view, reporting `grantData` ("True" when the video was watched).
  void CloseRewarded(const std::string& grantData);

  bool answerShows = true;
  [[nodiscard]] const std::string& BannerId() const { return bannerId_; }
  [[nodiscard]] const std::string& InterstitialId() const { return interstitialId_; }
  [[nodiscard]] const std::string& RewardedId() const { return rewardedId_; }
  [[nodiscard]] bool BannerVisible() const { return bannerVisible_; }

  // Delivers the answers queued before this frame (run by the stand-in's own per-frame object).
  void DeliverDue();

 private:
  struct Answer {
    std::int64_t frame;
    std::string object;  // callback object, or empty for the rewarded listener
    std::string method;
    std::string id;
    std::string data;
  };

  void Queue(std::string object, std::string method, std::string id, std::string data = {});
  void SendToObject(const std::string& object, const std::string& method, const std::string& id);
  static bool FilesCached(const std::string& hostPath, const std::string& content);

  engine::Engine& engine_;
  engine::Ref<engine::Component> pump_;
  std::vector<Answer> answers_;
  std::string bannerId_;
  bool bannerVisible_ = false;
  std::string interstitialId_;
  std::string rewardedId_;
  std::shared_ptr<NativeObject> rewardedListener_;
};

}  // namespace platform::crosspromotion
