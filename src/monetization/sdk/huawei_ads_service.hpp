#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "platform/native/native_value.hpp"
#include "src/monetization/sdk/ads_provider_events.hpp"

namespace sdk {

class HuaweiAdsService;

// The scene object the phone maker's ads plug-in sends its callbacks to, by method name with a
// message text (only logged). Each callback logs "HuaweiAdsComponent::<callback>" and passes on
// to `Service`.
class HuaweiAdsComponent final : public engine::Component {
 public:
  void Awake() override;

  HuaweiAdsService* Service = nullptr;
};

// The ads provider of the phone maker's store builds: every operation goes to the maker's ads
// plug-in class, whose callbacks come back through a receiving proxy named by the plug-in's
// static field and turn into the provider's events. Interstitials and videos are reloaded a
// fixed `interstitialLoadDelay` / `videoLoadDelay` of real time after a failure or a close (no
// back-off); the banner loads on demand and shows when loaded. A rewarded show with no loaded
// video fails at the end of the frame, never inside `ShowVideo`. Where the mediation provider
// passes a placement, this one passes its ad-unit id. Every operation logs
// "HuaweiAdsService::<operation>".
class HuaweiAdsService final : public AdsProviderEvents {
 public:
  static constexpr const char* kPluginClass = "com.vellmar.plugins.huawei.ads.HuaweiAds";
  // The plug-in's static text field naming the receiving scene object.
  static constexpr const char* kReceiverField = "RECEIVER_OBJECT_NAME";
  static constexpr float kLoadDelay = 0.5f;

  explicit HuaweiAdsService(float interstitialLoadDelay = kLoadDelay, float videoLoadDelay = kLoadDelay);
  ~HuaweiAdsService() override;
  HuaweiAdsService(const HuaweiAdsService&) = delete;
  HuaweiAdsService& operator=(const HuaweiAdsService&) = delete;

  void Initialize(bool autoInterstitialCaching) override;
  void SetConsent(bool consent) override;
  void StartCachingInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady(const std::string& placement) override;
  void ShowAdWithLocation(const std::string& placement) override;
  [[nodiscard]] bool IsVideoAvailable(const std::string& placement) override;
  [[nodiscard]] bool IsVideoShowed() override;
  void ShowVideo(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;

  // The plug-in's callbacks, by name (`HuaweiAdsComponent` calls them).
  void OnCallback(std::string_view callback);

  [[nodiscard]] const std::string& ReceiverObjectName() const { return receiverObjectName_; }
  [[nodiscard]] HuaweiAdsComponent* Receiver() const { return receiver_.Get(); }
  [[nodiscard]] bool HasConsent() const { return hasConsent_; }

 private:
  static void Log(std::string_view operation);
  platform::NativeValue Call(std::string_view method, platform::NativeArgs args = {});
  [[nodiscard]] bool Ask(std::string_view method);
  void LoadNextInterstitial();
  void LoadNextVideo();
  void LoadNext(std::string_view loadedQuery, float delay, std::function<void()> load);
  engine::Routine Reload(float delay, std::function<void()> load);
  // `alive` expires with the provider, whose host may outlive it.
  engine::Routine FailVideoAtEndOfFrame(std::weak_ptr<int> alive);

  std::shared_ptr<platform::NativeObject> javaObject_;
  std::string receiverObjectName_;
  engine::Ref<HuaweiAdsComponent> receiver_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool hasConsent_ = false;
  std::string interstitialId_;
  std::string videoId_;
  std::string bannerId_;
  bool shouldAutoloadInterstitials_ = true;
  float interstitialLoadDelay_;
  float videoLoadDelay_;
};

}  // namespace sdk
