/*
 * Runs the SDK's start-up as a consent-driven sequence and offers static entry points for ads,
 * parameters, analytics and crash reporting. StartUp creates the child components, then
 * CheckAndInitProviders runs again after consent changes and after the social SDK's start, with
 * flags holding back what has already been started. Attribution must exist before ads; AdsStart
 * then leads to InitAds, which picks one ads provider and hands it to the banner, interstitial and
 * rewarded mechanisms. Outcomes travel back through the static events. A decided analytics consent
 * also starts remote config, whose values take precedence over local ones in GetParameter.
 */
#include "src/monetization/sdk/scsdk.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "platform/attribution/attribution_sdk.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/social/social_sdk.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/monetization/sdk/analytics_tracker.hpp"
#include "src/monetization/sdk/android_utils.hpp"
#include "src/monetization/sdk/app_lovin_provider.hpp"
#include "src/monetization/sdk/apps_flyer_provider.hpp"
#include "src/monetization/sdk/banner_mechanism.hpp"
#include "src/monetization/sdk/conversion_reporter.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"
#include "src/monetization/sdk/device_region_mechanism.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"
#include "src/monetization/sdk/firebase_services.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/huawei_ads_service.hpp"
#include "src/monetization/sdk/interstitial_mechanism.hpp"
#include "src/monetization/sdk/rewarded_mechanism.hpp"
#include "src/monetization/sdk/tester_gui.hpp"
#include "src/monetization/sdk/whitelist_mechanism.hpp"

namespace sdk {

engine::Ref<SCSDK> SCSDK::instance_;
// Stays true once the live instance is destroyed, which makes Instance() return null instead of
// building a second SDK during shutdown. ResetForTests clears it.
bool SCSDK::wasDestroyed_ = false;
// Set when the start of ads is announced, by the editor branch of CheckAndInitProviders or by
// InitAds. It makes a further InitAds call return before it creates another provider.
bool SCSDK::initializationComplete_ = false;
engine::Event<> SCSDK::VideoSuccessEvent{"SCSDK.VideoSuccessEvent"};
engine::Event<> SCSDK::VideoFailEvent{"SCSDK.VideoFailEvent"};
engine::Event<> SCSDK::VideoCancelEvent{"SCSDK.VideoCancelEvent"};
engine::Event<> SCSDK::VideoDisplayEvent{"SCSDK.VideoDisplayEvent"};
engine::Event<> SCSDK::VideoClickEvent{"SCSDK.VideoClickEvent"};
engine::Event<> SCSDK::InterstitialCloseEvent{"SCSDK.InterstitialCloseEvent"};
engine::Event<> SCSDK::InterstitialDisplayEvent{"SCSDK.InterstitialDisplayEvent"};
engine::Event<> SCSDK::InterstitialClickEvent{"SCSDK.InterstitialClickEvent"};
engine::Event<> SCSDK::InterstitialFailEvent{"SCSDK.InterstitialFailEvent"};
engine::Event<> SCSDK::InitializationStartEvent{"SCSDK.InitializationStartEvent"};
engine::Event<> SCSDK::BannerDisplayEvent{"SCSDK.BannerDisplayEvent"};
engine::Event<> SCSDK::BackFromBackgroundEvent{"SCSDK.BackFromBackgroundEvent"};
engine::Event<> SCSDK::FbInitComplete{"SCSDK.FbInitComplete"};
engine::Event<> SCSDK::LoginInGCSuccessfullEvent{"SCSDK.LoginInGCSuccessfullEvent"};
engine::Event<> SCSDK::LoginInGCFailEvent{"SCSDK.LoginInGCFailEvent"};
engine::Event<> SCSDK::LoggedOutGC{"SCSDK.LoggedOutGC"};

namespace {

using framework::ConsentStatus;
using framework::ConsentType;

framework::IConsentService* ConsentService() { return framework::Core::GetService<framework::IConsentService>(); }

// A missing consent service reads as Unknown, which Decided rejects, so the steps that need a
// decision wait instead of treating the absence as a denial.
ConsentStatus StatusOf(ConsentType type) {
  framework::IConsentService* consent = ConsentService();
  return consent ? consent->GetConsentStatus(type) : ConsentStatus::Unknown;
}

// A denial counts as a decision: attribution and analytics are then still set up, but are told
// that consent is false.
bool Decided(ConsentStatus status) { return status == ConsentStatus::Granted || status == ConsentStatus::Denied; }

platform::SocialSdk& Social() { return platform::SocialSdk::Of(engine::Engine::Current()); }

}  // namespace

// Starts the SDK on first use. The result can still be null after that attempt, because StartSCSDK
// refuses to run while the application isn't playing, so callers have to check it.
SCSDK* SCSDK::Instance() {
  if (wasDestroyed_ || engine::Engine::CurrentOrNull() == nullptr) return nullptr;
  if (!instance_) StartSCSDK();
  return instance_.Get();
}

void SCSDK::StartSCSDK() {
  if (wasDestroyed_ || engine::Engine::CurrentOrNull() == nullptr || !engine::Application::IsPlaying() || instance_) return;
  engine::GameObject* root = engine::GameObject::Create(kRootName);
  engine::DontDestroyOnLoad(root);
  SCSDK* sdk = root->AddComponent<SCSDK>();
  // Must precede StartUp, which reads "SC_MidCore" through GetLocalParameter. That function goes
  // through instance_ and would return empty text if it were still unset.
  instance_ = sdk;
  sdk->StartUp();
}

template <typename T>
T* SCSDK::CreateChild(const char* name) {
  // The parent is set before the component is added, so the new component already sits under the
  // SDK's object when AddComponent runs.
  engine::GameObject* object = engine::GameObject::Create(name);
  object->GetTransform().SetParent(&GetTransform());
  return object->AddComponent<T>();
}

// The order counts. The configuration comes before the first parameter read, and the mechanisms
// and the analytics tracker come before CheckAndInitProviders, whose later stages use them.
void SCSDK::StartUp() {
  started_ = true;
  LoadConfiguration();
  // Upper-casing makes "true" and "True" count as well. The other local switches in this code,
  // such as "wait_for_deeplink", are compared with "TRUE" exactly.
  if (ToUpper(GetLocalParameter("SC_MidCore")) == "TRUE") {
    conversionReporter_ = std::make_unique<MidCoreConversionReporter>();
  } else {
    conversionReporter_ = std::make_unique<ConversionReporter>();
  }
  CreateMechanisms();
  CreateChild<FirebaseManager>(FirebaseManager::kObjectName);
  FirebaseBinding::RequestAppInstanceId();
  // A missing key reads as 1, so the first launch sets isFirstSession_ and stores 0, and later
  // launches read 0. The member stays true for the rest of that run, and AdsStart uses it to
  // decide on the deeplink wait.
  if (engine::Settings::GetInt(kFirstSessionKey, 1) == 1) {
    isFirstSession_ = true;
    engine::Settings::SetInt(kFirstSessionKey, 0);
  }
  // Restores what DisableAds(true) stored in an earlier run.
  if (engine::Settings::GetInt(kNoAdsKey, 0) == 1) noAds_ = true;
  SubscribeConsent();
  WhitelistMechanism::Register(CreateChild<WhitelistMechanism>(WhitelistMechanism::kObjectName));
  CreateChild<DeviceRegionMechanism>(DeviceRegionMechanism::kObjectName);
  analyticsTracker_ = CreateChild<AnalyticsTracker>(AnalyticsTracker::kObjectName);
  CheckAndInitProviders();
  // The consent service may not exist yet when StartUp subscribes, in which case that call did
  // nothing. This handler subscribes once the framework is up, and again after each later
  // framework start.
  framework::Core::InitializationSucceeded().Add(this, [this] { SubscribeConsent(); });
  framework::Core::WillDeinitialize().Add(this, [this] { UnsubscribeConsent(); });
  // The tester panel, switched on by a successful fetch's "TESTER_GUI_ON" exactly "TRUE".
  auto testerSuccess = std::make_shared<engine::SubscriptionId>(0);
  // The ids sit behind shared pointers because the handlers are built before Add returns an id.
  // Each handler reads the id only when it fires.
  auto testerFail = std::make_shared<engine::SubscriptionId>(0);
  // Whichever outcome comes first removes both handlers, so the first fetch alone decides about
  // the panel. If it fails, a later successful fetch in the same run doesn't bring the panel up.
  auto done = [testerSuccess, testerFail] {
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(*testerSuccess);
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Remove(*testerFail);
  };
  *testerSuccess = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, [this, done] {
    done();
    if (GetParameter("TESTER_GUI_ON") == "TRUE") CreateChild<TesterGUI>(TesterGUI::kObjectName);
  });
  *testerFail = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add(this, done);
}

// A failed load isn't fatal: configuration_ stays empty, GetLocalParameter returns empty text for
// each key, and switches compared with "TRUE" count as off.
void SCSDK::LoadConfiguration() {
  std::string error;
  configuration_ = LocalConfiguration::Load(error);
  if (!configuration_)
    engine::Debug::LogError(std::string("SCSDK::LoadConfiguration ") + LocalConfiguration::kResourceName + ": " + error +
                            "; local values are empty");
}

// The mechanisms start without an ads provider. InitAds supplies one later through SetAdsProvider,
// possibly long after this, since it depends on consent.
void SCSDK::CreateMechanisms() {
  InterstitialMechanism* interstitials = CreateChild<InterstitialMechanism>(InterstitialMechanism::kObjectName);
  interstitialMechanism_ = interstitials;
  interstitials->Initialize();
  RewardedMechanism* rewarded = CreateChild<RewardedMechanism>(RewardedMechanism::kObjectName);
  rewardedMechanism_ = rewarded;
  rewarded->Initialize();
  WireMechanisms();
}

// The mechanisms' outcomes reach the static events from their creation on.
void SCSDK::WireMechanisms() {
  InterstitialMechanism* interstitials = interstitialMechanism_.Get();
  RewardedMechanism* rewarded = rewardedMechanism_.Get();
  // Looks the tracker up when an event fires, not now: StartUp creates the tracker after the
  // mechanisms, so a pointer captured here would be null.
  auto tracker = [this] { return analyticsTracker_.Get(); };
  interstitials->InterstitialCloseEvent.Add(this, [] { InterstitialCloseEvent.Raise(); });
  // The placement goes to analytics only, because the static event carries no arguments. The same
  // holds for the rewarded display and fail handlers below.
  interstitials->InterstitialDisplayEvent.Add(this, [tracker](const std::string& placement) {
    if (AnalyticsTracker* analytics = tracker()) analytics->TrackDisplay(AdType::interstitial, placement);
    InterstitialDisplayEvent.Raise();
  });
  interstitials->InterstitialClickEvent.Add(this, [] { InterstitialClickEvent.Raise(); });
  interstitials->InterstitialFailEvent.Add(this, [] { InterstitialFailEvent.Raise(); });
  // Caching has no static counterpart, so this outcome ends in analytics.
  rewarded->VideoCachedSuccessfulEvent.Add(this, [tracker] {
    if (AnalyticsTracker* analytics = tracker()) analytics->TrackFill(AdType::rewarded);
  });
  rewarded->VideoCanceledEvent.Add(this, [tracker] {
    VideoCancelEvent.Raise();
    if (AnalyticsTracker* analytics = tracker()) analytics->TrackFill(AdType::rewarded);
  });
  rewarded->VideoClickEvent.Add(this, [] { VideoClickEvent.Raise(); });
  rewarded->VideoSuccessEvent.Add(this, [] { VideoSuccessEvent.Raise(); });
  rewarded->VideoFailEvent.Add(this, [tracker](const std::string& placement) {
    if (AnalyticsTracker* analytics = tracker()) analytics->TrackAdFail(AdType::rewarded, placement);
    VideoFailEvent.Raise();
  });
  rewarded->VideoDisplayEvent.Add(this, [tracker](const std::string& placement) {
    if (AnalyticsTracker* analytics = tracker()) analytics->TrackDisplay(AdType::rewarded, placement);
    VideoDisplayEvent.Raise();
  });
}

// One subscription, however often it is asked for (start-up and every framework start).
void SCSDK::SubscribeConsent() {
  framework::IConsentService* consent = ConsentService();
  if (consent == nullptr) return;
  // Removing the earlier handler first keeps one status change from being handled twice when the
  // framework starts again.
  UnsubscribeConsent();
  // The arguments are ignored and the statuses read afresh. An existing provider gets the new
  // consent first, then stages that were waiting for a decision may start; a provider created
  // later receives its consent in InitAds.
  consentSubscription_ = consent->ConsentStatusChanged().Add(this, [this](ConsentType, ConsentStatus) {
    ApplyProviderConsent();
    CheckAndInitProviders();
  });
}

void SCSDK::UnsubscribeConsent() {
  // An id of 0 means no subscription. If the service has already gone, there is nothing to remove
  // the handler from and only the id is cleared.
  if (consentSubscription_ == 0) return;
  if (framework::IConsentService* consent = ConsentService()) consent->ConsentStatusChanged().Remove(consentSubscription_);
  consentSubscription_ = 0;
}

// Only Granted is passed as true, so an undecided privacy policy counts as no consent. Before
// InitAds has created a provider this does nothing.
void SCSDK::ApplyProviderConsent() {
  if (IAdsProvider* provider = Provider()) provider->SetConsent(StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted);
}

// May be called repeatedly, and the stages build on each other within one pass. For example, if
// the advertising identifier needn't be waited for and Analytics turns Denied, a single pass
// creates attribution with consent false, passes that denial to Firebase, starts remote config
// and, because appsFlyer_ is now set, goes on to the ads stage.
void SCSDK::CheckAndInitProviders() {
  const ConsentStatus analytics = StatusOf(ConsentType::Analytics);
  // Without the wait flag the identifier counts as ready at once. With it, either answer, Granted
  // or Denied, unblocks attribution and ads.
  const bool adIdReady = !shouldWaitForAttPopup_ || Decided(StatusOf(ConsentType::AdvertisingIdentifier));
  // 1. Attribution.
  if (Decided(analytics) && !appsFlyer_ && adIdReady) {
    AppsFlyerProvider* attribution = CreateChild<AppsFlyerProvider>(AppsFlyerProvider::kObjectName);
    appsFlyer_ = attribution;
    // Consent is set before Initialize so that attribution starts with the user's choice already
    // in place.
    attribution->SetConsent(analytics == ConsentStatus::Granted);
    attribution->Initialize(GetLocalParameter("AppsFlyer_appId"), GetLocalParameter("AppsFlyer_devKey"));
  }
  // 2. Banner, with no consent condition.
  if (engine::GameObject::Find(BannerMechanism::kObjectName) == nullptr) {
    // Later passes find this object by its name, which keeps the banner and its handler from being
    // created twice.
    BannerMechanism* banner = CreateChild<BannerMechanism>(BannerMechanism::kObjectName);
    bannerMechanism_ = banner;
    banner->BannerShown.Add(this, [] { BannerDisplayEvent.Raise(); });
  }
  // 3. Analytics consent, once.
  if (!fConsent_ && Decided(analytics)) {
    const bool granted = analytics == ConsentStatus::Granted;
    FirebaseBinding::SetConsent(granted);
    SetCrashlyticsCollectionEnabled(granted);
    fConsent_ = true;
    // Remote config starts after a denial as well as after a grant; it waits for the decision, not
    // for a particular answer.
    StartRemoteConfig();
  }
  // 4. Ads.
  if (!adsInitialized_ && appsFlyer_ && adIdReady) {
    // In the editor the start is announced at once and InitAds isn't reached, so Provider() stays
    // null there.
    if (engine::Application::IsEditor()) {
      initializationComplete_ = true;
      adsInitialized_ = true;
      InitializationStartEvent.Raise();
    } else if (GetLocalParameter("initialize_after_remote_config") == "TRUE" && !FirebaseRemoteConfig::FirebaseConfigFetched()) {
      // adsInitialized_ is still false during the wait, so each further pass can reach this point.
      // A non-zero id shows that the handlers are already in place.
      if (remoteWaitSuccess_ == 0) {
        // A failed fetch releases the ads just as a successful one does, so an unreachable remote
        // config doesn't hold them back. Both handlers go, whichever fired.
        auto release = [this] {
          FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Remove(remoteWaitSuccess_);
          FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Remove(remoteWaitFail_);
          // A pass that finds the config already fetched goes straight to AdsStart, so the flag is
          // checked again to avoid a second start.
          if (!adsInitialized_) StartRoutine(AdsStart());
        };
        remoteWaitSuccess_ = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, release);
        remoteWaitFail_ = FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add(this, release);
      }
    } else {
      StartRoutine(AdsStart());
    }
  }
  // 5. The social SDK, once; it logs app events by itself only with analytics consent.
  platform::SocialSdk& social = Social();
  // IsInitialized can still be false between Init and its callback. The flag covers that gap, so a
  // consent change in the meantime doesn't call Init again.
  if (!isFbInitStarted_ && !social.IsInitialized()) {
    isFbInitStarted_ = true;
    // An undecided Analytics status passes false here. If consent is granted later, the last
    // switch of stage 6 turns automatic logging on.
    social.Init(GetLocalParameter("Facebook_appId"), "en_US", analytics == ConsentStatus::Granted, [this] {
      FbInitComplete.Raise();
      // The new pass is for stage 6, which is skipped while the social SDK isn't initialized. The
      // comparison prevents it once this object is no longer the live instance.
      if (instance_.Get() == this) CheckAndInitProviders();
    });
  }
  // 6. The social SDK's data options and tracking switches.
  if (social.IsInitialized()) {
    // The options are sent once, on the first pass that finds the privacy policy granted.
    if (!isFbCcpaSet_ && StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted) {
      social.SetDataProcessingOptions({});
      isFbCcpaSet_ = true;
    }
    // Read on each pass, so a change from Granted to Denied switches advertiser tracking off
    // again. An undecided status leaves the setting as it is.
    const ConsentStatus adId = StatusOf(ConsentType::AdvertisingIdentifier);
    if (Decided(adId)) social.SetAdvertiserTrackingEnabled(adId == ConsentStatus::Granted);
    if (analytics == ConsentStatus::Granted && !social.AutoLogAppEvents()) social.SetAutoLogAppEventsEnabled(true);
  }
  // 7. The not-a-tablet event.
  if (AnalyticsTracker* tracker = analyticsTracker_.Get()) tracker->TrackNoTablet();
}

// Only a positive number delays the start: "2.5" waits two and a half seconds, while "0", a
// negative number or text that doesn't parse starts remote config immediately.
void SCSDK::StartRemoteConfig() {
  const std::string delay = GetLocalParameter("delay_for_remote_config");
  if (const std::optional<double> seconds = ParseDecimal(delay); seconds && *seconds > 0.0) {
    StartRoutine(DelayedRemoteConfig(static_cast<float>(*seconds)));
    return;
  }
  StartRemoteConfigNow();
}

engine::Routine SCSDK::DelayedRemoteConfig(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  StartRemoteConfigNow();
}

void SCSDK::StartRemoteConfigNow() {
  // Keeps a second component, and a second set of handlers, from being created once remote config
  // has been initialized.
  if (FirebaseRemoteConfig::FirebaseConfigInitialized()) return;
  CreateChild<FirebaseRemoteConfig>(FirebaseRemoteConfig::kObjectName);
  auto once = std::make_shared<engine::SubscriptionId>(0);
  *once = FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent.Add(this, [this, once] {
    // The handler runs once. If it stayed, another initialization would add a further background
    // handler, and one return to the app would then trigger several fetches.
    FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent.Remove(*once);
    FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
    // After the first fetch, values are refreshed on each return from the background.
    BackFromBackgroundEvent.Add(this, [] { FirebaseRemoteConfig::FetchFirebaseRemoteConfig(); });
  });
  // Called after the handler is added, so a success reported during this call isn't missed.
  FirebaseRemoteConfig::Initialize();
}

// Two spellings of the key are accepted, and the first wins if both are present. The choice rests
// on presence, not content: if the first key exists but its text doesn't parse, the default
// applies and the second key isn't consulted.
float SCSDK::DeeplinkWaitSeconds() const {
  std::string text;
  if (configuration_ && configuration_->Has("deeplink_wait_time")) {
    text = GetLocalParameter("deeplink_wait_time");
  } else if (configuration_ && configuration_->Has("deepling_wait_time")) {
    text = GetLocalParameter("deepling_wait_time");
  } else {
    return kDefaultDeeplinkWaitSeconds;
  }
  return static_cast<float>(ParseDecimal(text).value_or(kDefaultDeeplinkWaitSeconds));
}

engine::Routine SCSDK::AdsStart() {
  // Set before the first wait, so that consent changes arriving during the waits below don't start
  // this routine again.
  adsInitialized_ = true;
  co_await engine::EndOfFrame{};
  const bool waitForDeeplink = GetLocalParameter("wait_for_deeplink") == "TRUE";
  // Only a first session sits out this time, and it does so in full even if conversion data
  // arrives earlier. Later sessions go directly to the check below.
  if (isFirstSession_ && waitForDeeplink) co_await engine::WaitForSecondsRealtime{DeeplinkWaitSeconds()};
  AppsFlyerProvider* attribution = appsFlyer_.Get();
  if (waitForDeeplink && attribution && !attribution->HasConversionData()) {
    // Initialization now hangs on the conversion data: the routine ends here and the event calls
    // InitAds. The id is kept so that InitAds can remove the handler.
    conversionSubscription_ = attribution->ReceivedConversionData.Add(this, [this] { InitAds(); });
    co_return;
  }
  InitAds();
}

// Reached directly from AdsStart or from the conversion data event. The handler is dropped first,
// so a repeated event doesn't come back here.
void SCSDK::InitAds() {
  if (AppsFlyerProvider* attribution = appsFlyer_.Get(); attribution && conversionSubscription_ != 0) {
    attribution->ReceivedConversionData.Remove(conversionSubscription_);
    conversionSubscription_ = 0;
  }
  // Without a consent service no provider is created and initializationComplete_ stays false.
  if (ConsentService() == nullptr || initializationComplete_) return;
  initializationComplete_ = true;
  // Raised before the provider exists, so a handler that calls AdsProvider() at this moment gets
  // null.
  InitializationStartEvent.Raise();
  const bool manualCaching = GetLocalParameter("manual_interstitial_caching") == "TRUE";
  IAdsProvider* provider = nullptr;
  // Exactly one provider is created, and the two kinds are owned differently. The Huawei one is a
  // plain object owned by this component through a unique_ptr, while the other is a component on a
  // child object and is only referenced here.
  if (AndroidUtils::GetCurrentStorefront() == AndroidUtils::Storefront::HuaweiAppGallery) {
    huaweiProvider_ = std::make_unique<HuaweiAdsService>(HuaweiAdsService::kLoadDelay, HuaweiAdsService::kLoadDelay);
    provider = huaweiProvider_.get();
  } else {
    AppLovinProvider* mediation = CreateChild<AppLovinProvider>(AppLovinProvider::kObjectName);
    adsProvider_ = mediation;
    provider = mediation;
  }
  // Consent, the banner handler and the attribution data are all in place before Initialize, so
  // the provider starts with the user's choice and a banner shown during initialization is still
  // reported.
  provider->SetConsent(StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted);
  provider->BannerShowEvent().Add(this, [] { BannerDisplayEvent.Raise(); });
  platform::AttributionSdk::Of(engine::Engine::Current()).SetAdditionalData({{"mediation", "AL"}});
  // The provider receives true unless "manual_interstitial_caching" is exactly "TRUE".
  provider->Initialize(!manualCaching);
  // The mechanisms get the provider only after its Initialize has been called. Each reference is
  // checked because a child object may have been destroyed since StartUp.
  if (BannerMechanism* banner = bannerMechanism_.Get()) banner->SetAdsProvider(provider);
  if (InterstitialMechanism* interstitials = interstitialMechanism_.Get()) interstitials->SetAdsProvider(provider);
  if (RewardedMechanism* rewarded = rewardedMechanism_.Get()) rewarded->SetAdsProvider(provider);
}

// Null until InitAds has run. InitAds fills only one of the two members, so the order of the
// checks doesn't hide a provider.
IAdsProvider* SCSDK::Provider() const {
  if (huaweiProvider_) return huaweiProvider_.get();
  return adsProvider_.Get();
}

// Defaulted here, where the types held by the unique_ptr members are complete; destroying a
// unique_ptr to an incomplete type doesn't compile.
SCSDK::~SCSDK() = default;

// Only a change from paused to running counts as a return. For the calls false, true, false the
// event is raised once, at the third; the initial false raises nothing.
void SCSDK::OnApplicationPause(bool paused) {
  const bool resumed = isPaused_ && !paused;
  isPaused_ = paused;
  if (resumed) BackFromBackgroundEvent.Raise();
}

void SCSDK::OnDestroy() {
  // An object that is no longer the registered instance must not shut the SDK down for the current
  // one.
  if (instance_.Get() != this) return;
  UnsubscribeConsent();
  wasDestroyed_ = true;
  instance_.Reset();
}

std::string SCSDK::GetParameter(std::string_view key) {
  std::string remote = FirebaseRemoteConfig::GetValueForKey(key);
  // An empty remote value falls through to the local one, so remote config can replace a local
  // value but can't blank it out.
  if (!remote.empty()) return remote;
  return GetLocalParameter(key);
}

// Reads instance_ directly, so asking for a parameter doesn't start the SDK. Before the start,
// after destruction or with no configuration loaded, the result is empty text.
std::string SCSDK::GetLocalParameter(std::string_view key) {
  if (wasDestroyed_) return {};
  SCSDK* self = instance_.Get();
  if (!self || !self->configuration_) return {};
  return self->configuration_->Get(key);
}

void SCSDK::SendEvent(std::string_view name) { FirebaseBinding::LogEvent(name); }

void SCSDK::SendEvent(std::string_view name, const EventParameters& parameters) { FirebaseBinding::LogEvent(name, parameters); }

void SCSDK::SetProperty(std::string_view propertyName, std::string_view propertyValue) {
  FirebaseBinding::SetProperty(propertyName, propertyValue);
}

// Goes through Instance() and therefore may start the SDK. Banner, Attribution and AdsProvider
// below only look at an existing instance and return null otherwise.
InterstitialMechanism* SCSDK::Interstitials() {
  SCSDK* self = Instance();
  return self ? self->interstitialMechanism_.Get() : nullptr;
}

RewardedMechanism* SCSDK::Rewarded() {
  SCSDK* self = Instance();
  return self ? self->rewardedMechanism_.Get() : nullptr;
}

BannerMechanism* SCSDK::Banner() {
  SCSDK* self = instance_.Get();
  return self ? self->bannerMechanism_.Get() : nullptr;
}

AppsFlyerProvider* SCSDK::Attribution() {
  SCSDK* self = instance_.Get();
  return self ? self->appsFlyer_.Get() : nullptr;
}

IAdsProvider* SCSDK::AdsProvider() {
  SCSDK* self = instance_.Get();
  return self ? self->Provider() : nullptr;
}

bool SCSDK::IsInterstitialReady(const std::string& placement) {
  InterstitialMechanism* mechanism = Interstitials();
  return mechanism != nullptr && mechanism->IsInterstitialReady(placement);
}

bool SCSDK::IsRewardedReady(const std::string& placement) {
  RewardedMechanism* mechanism = Rewarded();
  return mechanism != nullptr && mechanism->IsRewardedReady(placement);
}

bool SCSDK::IsRewardedShowed() {
  RewardedMechanism* mechanism = Rewarded();
  return mechanism != nullptr && mechanism->IsRewardedShowed();
}

// Covers the ads switch and the mechanism's existence, not whether an ad is loaded;
// IsInterstitialReady answers that.
bool SCSDK::TakesInterstitials() {
  const SCSDK* self = InstanceIfStarted();
  return self != nullptr && !self->noAds_ && self->interstitialMechanism_.Get() != nullptr;
}

void SCSDK::ShowInterstitial(const std::string& placement) {
  SCSDK* self = Instance();
  InterstitialMechanism* mechanism = self ? self->interstitialMechanism_.Get() : nullptr;
  if (!self || self->noAds_ || !mechanism) return;
  // Readiness only decides whether the banner is told about a fullscreen ad, before that ad opens.
  // The request goes to the mechanism either way.
  if (mechanism->IsInterstitialReady(placement)) {
    if (BannerMechanism* banner = self->bannerMechanism_.Get()) banner->FullscreenAdShowed();
  }
  mechanism->ShowInterstitial(placement);
}

// Unlike ShowInterstitial, this doesn't look at noAds_, so rewarded videos remain available after
// DisableAds.
void SCSDK::ShowRewarded(const std::string& placement) {
  SCSDK* self = Instance();
  RewardedMechanism* mechanism = self ? self->rewardedMechanism_.Get() : nullptr;
  if (!mechanism) return;
  if (mechanism->IsRewardedReady(placement)) {
    if (BannerMechanism* banner = self->bannerMechanism_.Get()) banner->FullscreenAdShowed();
  }
  mechanism->ShowRewarded(placement);
}

void SCSDK::ShowBanner() {
  SCSDK* self = Instance();
  if (!self || self->noAds_) return;
  if (BannerMechanism* banner = self->bannerMechanism_.Get()) banner->ShowBanner();
}

void SCSDK::HideBanner() {
  SCSDK* self = Instance();
  if (!self || self->noAds_) return;
  if (BannerMechanism* banner = self->bannerMechanism_.Get()) banner->HideBanner(true);
}

void SCSDK::StartCachingInterstitial() {
  SCSDK* self = Instance();
  if (!self || self->noAds_) return;
  // Before InitAds there is no provider, and the request is dropped rather than remembered.
  if (IAdsProvider* provider = self->Provider()) provider->StartCachingInterstitial();
}

// Without the permanent flag the switch lasts only as long as this instance. With it the setting
// is stored even when no instance can be had, and StartUp applies it next time.
void SCSDK::DisableAds(bool pernament) {
  if (SCSDK* self = Instance()) self->noAds_ = true;
  if (pernament) engine::Settings::SetInt(kNoAdsKey, 1);
}

std::string SCSDK::GetAppId() { return GetLocalParameter("appId"); }

void SCSDK::SetReviewMode(bool reviewMode) {
  SCSDK* self = Instance();
  // Asks at most once per instance. A missing parameter allows the popup; only "FALSE", in any
  // letter case, suppresses it, and passing reviewMode as false does nothing.
  if (!self || !reviewMode || self->reviewPopupShowed_ || ToUpper(GetParameter("SCSDK_SHOW_IDFA_POPUP")) == "FALSE") return;
  self->reviewPopupShowed_ = true;
  framework::IConsentService* consent = ConsentService();
  // An earlier denial is respected and not asked about again.
  if (consent && consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) != ConsentStatus::Denied) {
    consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier).Then([](const framework::Task<framework::ConsentViewResult>& task) {
      // A failure can arrive as an error in the result or as an exception while reading it. Both
      // end in the log, and nothing escapes from the continuation.
      try {
        if (task.Result().HasError()) engine::Debug::LogError("Error while showing popup");
      } catch (...) {
        engine::Debug::LogError("Error while showing popup");
      }
    });
  }
}

// Records the failure in analytics without raising VideoFailEvent, unlike a failure reported by
// the rewarded mechanism.
void SCSDK::TrackNoRewardedVideo(const std::string& placement) {
  SCSDK* self = Instance();
  if (AnalyticsTracker* tracker = self ? self->analyticsTracker_.Get() : nullptr) tracker->TrackAdFail(AdType::rewarded, placement);
}

// Null until the framework is set up. The crash-reporting helpers below go through this check and
// silently drop their call when there is no service.
IFirebaseCrashlyticsService* SCSDK::FirebaseCrashlytics() {
  return framework::Core::IsSetUp() ? framework::Core::GetService<IFirebaseCrashlyticsService>() : nullptr;
}

IFirebaseMessagingService* SCSDK::FirebaseMessaging() {
  return framework::Core::IsSetUp() ? framework::Core::GetService<IFirebaseMessagingService>() : nullptr;
}

void SCSDK::SetCrashlyticsCollectionEnabled(bool enabled) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetCrashlyticsCollectionEnabled(enabled);
}

void SCSDK::CrashlyticsLogMessage(std::string_view message) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->LogMessage(std::string(message));
}

void SCSDK::CrashlyticsSetCustomKey(const std::string& key, const std::string& value) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetCustomKey(key, value);
}

void SCSDK::CrashlyticsSetCustomKey(const std::string& key, int value) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetCustomKey(key, value);
}

void SCSDK::CrashlyticsSetCustomKey(const std::string& key, float value) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetCustomKey(key, value);
}

void SCSDK::CrashlyticsSetCustomKey(const std::string& key, bool value) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetCustomKey(key, value);
}

void SCSDK::CrashlyticsSetUserId(const std::string& identifier) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->SetUserId(identifier);
}

void SCSDK::CrashlyticsLogException(const std::exception& ex) {
  if (IFirebaseCrashlyticsService* crashes = FirebaseCrashlytics()) crashes->LogException(ex);
}

std::string SCSDK::GetDeviceRegion() {
  // Finds the component by its object's name. If it doesn't exist, the answer is what ToAlpha2
  // makes of an empty text, so callers get a string in either case.
  const engine::GameObject* object = engine::GameObject::Find(DeviceRegionMechanism::kObjectName);
  const DeviceRegionMechanism* region = object ? object->GetComponent<DeviceRegionMechanism>() : nullptr;
  return region ? region->GetDeviceLocalization() : DeviceRegionMechanism::ToAlpha2("");
}

framework::Task<framework::ConsentViewResult> SCSDK::ShowConsent() {
  framework::IConsentService* consent = ConsentService();
  // Returns a completed task carrying an error, so callers can handle a missing service in the
  // same way as a failed dialog.
  if (consent == nullptr) return framework::Task<framework::ConsentViewResult>::FromResult(framework::ConsentViewResult::FromError("no consent service"));
  return consent->AskForConsentAsync(static_cast<ConsentType>(3));
}

void SCSDK::ShowWifiSettings() {
  try {
    std::shared_ptr<platform::NativeObject> activity = platform::CurrentActivity();
    std::shared_ptr<platform::NativeObject> intent =
        platform::ObjectOf(platform::NativeBridge::NewObject("android.content.Intent", {std::string("android.settings.WIFI_SETTINGS")}).value);
    // The settings screen opens only if both the activity and the intent were obtained.
    if (activity && intent) platform::NativeBridge::CallInstance(activity, "startActivity", {intent});
    platform::NativeBridge::Release(intent);
    platform::NativeBridge::Release(activity);
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string("SCSDK::ShowWifiSettings ") + error.what());
  }
}

void SCSDK::ResetForTests() {
  // Only the reference is dropped here. If the old object is destroyed later, OnDestroy sees that
  // it isn't the instance and leaves wasDestroyed_ false for the next test.
  instance_.Reset();
  wasDestroyed_ = false;
  initializationComplete_ = false;
  // Handlers on static events outlive the SDK object and would otherwise carry over into the next
  // test. The list is written by hand, so a new static event has to be added to it.
  for (engine::Event<>* event : {&VideoSuccessEvent, &VideoFailEvent, &VideoCancelEvent, &VideoDisplayEvent, &VideoClickEvent,
                                 &InterstitialCloseEvent, &InterstitialDisplayEvent, &InterstitialClickEvent,
                                 &InterstitialFailEvent, &InitializationStartEvent, &BannerDisplayEvent,
                                 &BackFromBackgroundEvent, &FbInitComplete, &LoginInGCSuccessfullEvent, &LoginInGCFailEvent,
                                 &LoggedOutGC})
    event->Clear();
  FirebaseRemoteConfig::ResetForTests();
  FirebaseManager::ResetForTests();
  AndroidUtils::ResetForTests();
  WhitelistMechanism::ResetForTests();
  TesterGUI::ResetForTests();
  BannerMechanism::ResetForTests();
  SetCrossPromoAdSource({});
}

}  // namespace sdk
