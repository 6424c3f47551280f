#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/framework/consent/consent_types.hpp"
#include "src/framework/threading/task.hpp"
#include "src/monetization/sdk/local_configuration.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

class AnalyticsTracker;
class AppLovinProvider;
class AppsFlyerProvider;
class BannerMechanism;
class ConversionReporter;
class HuaweiAdsService;
class IAdsProvider;
class IFirebaseCrashlyticsService;
class IFirebaseMessagingService;
class InterstitialMechanism;
class RewardedMechanism;

// The ad and analytics SDK's single entry point. `StartSCSDK` starts it in a fixed order on the
// root object "SCSDK" (kept across scene loads): the shipped property list, the conversion
// reporter, the interstitial and rewarded mechanisms (their outcomes wired to the static
// events at once, so a cross-promotion ad shown before the ads provider starts still reports),
// the analytics app-instance id receiver, the first-session and no-ads flags, the consent
// subscription (one), the whitelist, region and tracker objects, then the provider check.
//
// The provider check runs at start-up, on every consent change and when the social SDK has
// started. Once the analytics consent is decided it creates attribution (anonymised without
// consent), passes the consent to analytics and crash reporting and starts remote config; once
// attribution exists it starts the ads (after the first-launch deep-link wait and the
// conversion data, when the property list asks for them, or after remote config). The social
// SDK starts once, logging app events by itself only while analytics is granted.
//
// Every static operation runs on the main thread; outcomes arrive as the static events.
class SCSDK final : public engine::Component {
 public:
  static constexpr const char* kRootName = "SCSDK";
  static constexpr const char* kFirstSessionKey = "SCSDK_FIRST_SESSION";
  static constexpr const char* kNoAdsKey = "SCSDK_NO_ADS";
  static constexpr float kDefaultDeeplinkWaitSeconds = 6.0f;

  // Starts the SDK when it is not running; null after destruction or with no engine.
  static SCSDK* Instance();
  // The running SDK, without starting it; null before the start and after destruction.
  [[nodiscard]] static SCSDK* InstanceIfStarted() { return wasDestroyed_ ? nullptr : instance_.Get(); }
  static void StartSCSDK();
  [[nodiscard]] static bool InitializationComplete() { return initializationComplete_; }

  // The remote value when not empty, else the local one.
  [[nodiscard]] static std::string GetParameter(std::string_view key);
  // The property list's value; empty after destruction, without the list or the key.
  [[nodiscard]] static std::string GetLocalParameter(std::string_view key);

  static void SendEvent(std::string_view name);
  static void SendEvent(std::string_view name, const EventParameters& parameters);
  static void SetProperty(std::string_view propertyName, std::string_view propertyValue);

  [[nodiscard]] static bool IsInterstitialReady(const std::string& placement);
  [[nodiscard]] static bool IsRewardedReady(const std::string& placement);
  [[nodiscard]] static bool IsRewardedShowed();
  // Passes the request on to the mechanism (which reports a refusal as a failure); the banner
  // steps aside first when an interstitial is ready. Nothing with ads switched off.
  static void ShowInterstitial(const std::string& placement);
  // Whether `ShowInterstitial` would pass a request on now (the SDK runs, ads are on).
  [[nodiscard]] static bool TakesInterstitials();
  static void ShowRewarded(const std::string& placement);
  static void ShowBanner();
  static void HideBanner();
  static void StartCachingInterstitial();
  // Switches interstitials and the banner off; `pernament` also for every later launch.
  static void DisableAds(bool pernament);
  [[nodiscard]] static std::string GetAppId();
  // Asks for the advertising-identifier consent once, in review mode.
  static void SetReviewMode(bool reviewMode);
  static void TrackNoRewardedVideo(const std::string& placement);
  // The crash-reporting service's calls; nothing without the service.
  static void SetCrashlyticsCollectionEnabled(bool enabled);
  static void CrashlyticsLogMessage(std::string_view message);
  static void CrashlyticsSetCustomKey(const std::string& key, const std::string& value);
  static void CrashlyticsSetCustomKey(const std::string& key, int value);
  static void CrashlyticsSetCustomKey(const std::string& key, float value);
  static void CrashlyticsSetCustomKey(const std::string& key, bool value);
  static void CrashlyticsSetUserId(const std::string& identifier);
  static void CrashlyticsLogException(const std::exception& ex);
  // The framework's crash-reporting and messaging services, looked up on every read (null
  // without them).
  [[nodiscard]] static IFirebaseCrashlyticsService* FirebaseCrashlytics();
  [[nodiscard]] static IFirebaseMessagingService* FirebaseMessaging();
  // No effect on this platform.
  static void RegisterNotification() {}
  // The device's country as an ISO 3166-1 alpha-2 code ("US" when unknown).
  [[nodiscard]] static std::string GetDeviceRegion();
  // Asks for the privacy policy and analytics consents together; completes with the view's
  // answer (an error without a consent service).
  static framework::Task<framework::ConsentViewResult> ShowConsent();
  // Opens the system's Wi-Fi settings from the current activity (a platform error is logged).
  static void ShowWifiSettings();

  // The children, when they exist.
  [[nodiscard]] static InterstitialMechanism* Interstitials();
  [[nodiscard]] static RewardedMechanism* Rewarded();
  [[nodiscard]] static BannerMechanism* Banner();
  [[nodiscard]] static AppsFlyerProvider* Attribution();
  [[nodiscard]] static IAdsProvider* AdsProvider();
  [[nodiscard]] bool IsFirstSession() const { return isFirstSession_; }
  [[nodiscard]] bool NoAds() const { return noAds_; }
  [[nodiscard]] bool AdsInitialized() const { return adsInitialized_; }
  [[nodiscard]] bool HasConfiguration() const { return configuration_.has_value(); }

  static engine::Event<> VideoSuccessEvent;
  static engine::Event<> VideoFailEvent;
  static engine::Event<> VideoCancelEvent;
  static engine::Event<> VideoDisplayEvent;
  static engine::Event<> VideoClickEvent;
  static engine::Event<> InterstitialCloseEvent;
  static engine::Event<> InterstitialDisplayEvent;
  static engine::Event<> InterstitialClickEvent;
  static engine::Event<> InterstitialFailEvent;
  static engine::Event<> InitializationStartEvent;
  static engine::Event<> BannerDisplayEvent;
  static engine::Event<> BackFromBackgroundEvent;
  static engine::Event<> FbInitComplete;
  // Never raised on this platform.
  static engine::Event<> LoginInGCSuccessfullEvent;
  static engine::Event<> LoginInGCFailEvent;
  static engine::Event<> LoggedOutGC;

  ~SCSDK() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Forgets the instance, the flags and every subscriber, the SDK's children's statics too
  // (tests run many engines in one process).
  static void ResetForTests();

 private:
  void StartUp();
  void LoadConfiguration();
  void CreateMechanisms();
  void WireMechanisms();
  void SubscribeConsent();
  void UnsubscribeConsent();
  void CheckAndInitProviders();
  void StartRemoteConfig();
  void StartRemoteConfigNow();
  engine::Routine DelayedRemoteConfig(float seconds);
  engine::Routine AdsStart();
  void InitAds();
  void ApplyProviderConsent();
  [[nodiscard]] float DeeplinkWaitSeconds() const;
  [[nodiscard]] IAdsProvider* Provider() const;
  template <typename T>
  T* CreateChild(const char* name);

  static engine::Ref<SCSDK> instance_;
  static bool wasDestroyed_;
  static bool initializationComplete_;

  std::optional<LocalConfiguration> configuration_;
  std::unique_ptr<ConversionReporter> conversionReporter_;
  // The mediation provider, or on the phone maker's store builds that maker's ads service.
  engine::Ref<AppLovinProvider> adsProvider_;
  std::unique_ptr<HuaweiAdsService> huaweiProvider_;
  engine::Ref<AppsFlyerProvider> appsFlyer_;
  engine::Ref<AnalyticsTracker> analyticsTracker_;
  engine::Ref<InterstitialMechanism> interstitialMechanism_;
  engine::Ref<RewardedMechanism> rewardedMechanism_;
  engine::Ref<BannerMechanism> bannerMechanism_;
  engine::SubscriptionId consentSubscription_ = 0;
  engine::SubscriptionId conversionSubscription_ = 0;
  engine::SubscriptionId remoteWaitSuccess_ = 0;
  engine::SubscriptionId remoteWaitFail_ = 0;
  bool isPaused_ = false;
  bool isFirstSession_ = false;
  bool noAds_ = false;
  bool shouldWaitForAttPopup_ = false;
  bool adsInitialized_ = false;
  bool fConsent_ = false;
  bool isFbCcpaSet_ = false;
  bool reviewPopupShowed_ = false;
  bool isFbInitStarted_ = false;
  bool started_ = false;
};

}  // namespace sdk
