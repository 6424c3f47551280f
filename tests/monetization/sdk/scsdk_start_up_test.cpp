#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "sdk_fixture.hpp"
#include "src/monetization/sdk/apps_flyer_provider.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/local_configuration.hpp"

namespace {

using sdk::SCSDK;
using sdk_testing::SdkFixture;
using testing_support::FastStartPlist;

std::vector<std::string> ChildrenOfTheRoot() {
  std::vector<std::string> names;
  const engine::GameObject* root = engine::GameObject::Find(SCSDK::kRootName);
  if (!root) return names;
  for (const engine::Transform* child : root->GetTransform().Children()) names.push_back(child->GetGameObject().Name());
  return names;
}

class SdkStartUp : public SdkFixture {};

TEST_F(SdkStartUp, CreatesItsChildrenInOrderAndStartsTheAdsOnceConsentIsDecided) {
  MakeGranted();
  Start();
  EXPECT_EQ(ChildrenOfTheRoot(),
            (std::vector<std::string>{"InterstitialMechanism", "RewardedMechanism", "FirebaseManager", "WhitelistMechanism",
                                      "DeviceRegionMechanism", "AnalyticsTracker", "AppsFlyerProvider", "BannerMechanism",
                                      "FirebaseRemoteConfig"}));
  EXPECT_EQ(Host().GetSettings().GetInt(SCSDK::kFirstSessionKey, 1), 0);
  EXPECT_EQ(platform::NativeBridge::CallsTo(platform::FirebaseAnalytics::kClassName).front().method, "getAppInstanceId");
  int starts = 0;
  SCSDK::InitializationStartEvent.Add([&] { ++starts; });
  Step(2);  // the ads start at the end of the first frame
  EXPECT_EQ(ChildrenOfTheRoot().back(), "AppLovinProvider");
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(SCSDK::InitializationComplete());
  EXPECT_EQ(Attribution().AdditionalData().at("mediation"), "AL");
  EXPECT_TRUE(Mediation().HasUserConsent());
  // A later consent change runs the check again; the ads start only once.
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  consent->ConsentStatusChanged().Raise(framework::ConsentType::Profiling, framework::ConsentStatus::Granted);
  Step(2);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(StepUntil([&] { return AdsReady(); }, 2.0f) < 2.0f);
}

// What starts, by the stored analytics answer and the platform's advertising-id answer.
TEST_F(SdkStartUp, TheConsentGates) {
  const struct {
    const char* name;
    int analytics;  // 0: not stored (the pop-up asks and nobody answers)
    bool adIdGranted;
    bool attribution, anonymised, remoteConfig, ads, autoLog, tracking;
  } rows[] = {
      {"unknown", 0, false, false, false, false, false, false, false},
      {"unknown, ad id granted", 0, true, false, false, false, false, false, true},
      {"granted", 1, false, true, false, true, true, true, false},
      {"granted, ad id granted", 1, true, true, false, true, true, true, true},
      {"denied", 2, false, true, true, true, true, false, false},
      {"denied, ad id granted", 2, true, true, true, true, true, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<sdk_testing::StoredConsent> stored = {{"PrivacyPolicy", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}};
    if (row.analytics != 0) stored.push_back({"Analytics", row.analytics});
    Make(FastStartPlist(), stored);
    if (row.adIdGranted) {
      platform::AdvertisingIdentifier::SetMode(platform::AdvertisingIdentifier::Mode::AnswerAtOnce);
      platform::AdvertisingIdentifier::SetAnswer({"0000-ad-id", true, ""});
    }
    Start();
    StepSeconds(1.0f);
    EXPECT_EQ(SCSDK::Attribution() != nullptr, row.attribution);
    EXPECT_EQ(Attribution().Anonymized(), row.anonymised);
    EXPECT_EQ(Remote().Fetches() > 0, row.remoteConfig);
    EXPECT_EQ(SCSDK::InitializationComplete(), row.ads);
    EXPECT_TRUE(Social().IsInitialized());  // the social SDK starts whatever the answers
    EXPECT_EQ(Social().AutoLogAppEvents(), row.autoLog);
    EXPECT_EQ(Social().AdvertiserTracking(), row.tracking);
    const std::vector<bool>& consentCalls = Analytics()->ConsentCalls();
    EXPECT_EQ(consentCalls.size(), row.analytics == 0 ? 0u : 1u);
    if (!consentCalls.empty()) {
      EXPECT_EQ(consentCalls.front(), row.analytics == 1);
    }
  }
}

// Undecided analytics: the analytics service holds its events; deciding sends or drops them.
TEST_F(SdkStartUp, AnalyticsEventsWaitForTheConsent) {
  Make(FastStartPlist(), {{"PrivacyPolicy", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}});
  Start();
  SCSDK::SendEvent("level_02_start");
  Step(2);
  EXPECT_TRUE(Analytics()->Sent().empty());
  EXPECT_EQ(Analytics()->Held().size(), 2u);  // with the SDK's own "no_tablet"
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  consent->SetConsentStatus(framework::ConsentType::Analytics, framework::ConsentStatus::Denied);
  consent->ConsentStatusChanged().Raise(framework::ConsentType::Analytics, framework::ConsentStatus::Denied);
  EXPECT_TRUE(Analytics()->Sent().empty());
  EXPECT_EQ(Analytics()->Dropped(), 2);
  EXPECT_NE(SCSDK::Attribution(), nullptr);  // decided: attribution exists, anonymised
  EXPECT_TRUE(Attribution().Anonymized());
}

// The first launch waits for the deep link, then for the conversion data (10 s at most).
TEST_F(SdkStartUp, AdsStartWaits) {
  const struct {
    const char* name;
    std::string entries;
    bool firstSession;
    bool conversionAnswers;
    float start;  // seconds from start-up to the ads start
  } rows[] = {
      {"no wait keys: 6 s", "<key>wait_for_deeplink</key><string>TRUE</string>", true, true, 6.0f},
      {"the misspelt key", "<key>wait_for_deeplink</key><string>TRUE</string><key>deepling_wait_time</key><string>2.5</string>",
       true, true, 2.5f},
      {"unparsable: 6 s", "<key>wait_for_deeplink</key><string>TRUE</string><key>deeplink_wait_time</key><string>abc</string>",
       true, true, 6.0f},
      {"later launch: only the conversion data (1 s)", "<key>wait_for_deeplink</key><string>TRUE</string>", false, true, 1.0f},
      {"no conversion data: the 10 s time-out", "<key>wait_for_deeplink</key><string>TRUE</string>", false, false, 10.0f},
      {"no waits", "", true, true, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Make(FastStartPlist(row.entries), {{"PrivacyPolicy", 1}, {"Analytics", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}},
         {{SCSDK::kFirstSessionKey, row.firstSession ? 1 : 0}});
    if (!row.conversionAnswers) Attribution().conversionData.reset();
    Start();
    const float took = StepUntil([] { return SCSDK::InitializationComplete(); }, 15.0f);
    EXPECT_NEAR(took, row.start, 0.05f);
  }
}

TEST_F(SdkStartUp, LocalValuesAreTextAndRemoteOnesOverrideThemKeyByKey) {
  MakeGranted(FastStartPlist("<key>VundRewardedInterval</key><string>5</string><key>CONTINUE_DURATION</key><string>4</string>"
                             "<key>flag</key><true/><key>count</key><integer>3</integer>"));
  Remote().Set("CONTINUE_DURATION", "0");
  Remote().Set("VundRewardedInterval", "");
  Start();
  EXPECT_EQ(SCSDK::GetLocalParameter("flag"), "True");
  EXPECT_EQ(SCSDK::GetLocalParameter("count"), "3");
  EXPECT_EQ(SCSDK::GetParameter("CONTINUE_DURATION"), "4");  // before the fetch
  StepSeconds(1.0f);
  EXPECT_EQ(SCSDK::GetParameter("CONTINUE_DURATION"), "0");
  EXPECT_EQ(SCSDK::GetParameter("VundRewardedInterval"), "5");  // an empty remote value hides nothing
}

TEST_F(SdkStartUp, AMissingOrCorruptPropertyListIsLoggedAndStartUpGoesOn) {
  for (const char* text : {"", "<plist><array/></plist>", "not a list"}) {
    SCOPED_TRACE(text);
    Make(text, {{"PrivacyPolicy", 1}, {"Analytics", 1}, {"Profiling", 1}, {"Over16YearsOld", 1}});
    Start();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "SCSDK::LoadConfiguration Android/AndroidConfiguration"));
    EXPECT_EQ(SCSDK::GetLocalParameter("appId"), "");
    StepSeconds(0.5f);
    EXPECT_TRUE(SCSDK::InitializationComplete());
  }
}

TEST_F(SdkStartUp, DisabledAdsStayOffInLaterLaunchesButRewardedVideosStillShow) {
  MakeGranted();
  Start();
  SCSDK::DisableAds(true);
  EXPECT_EQ(Host().GetSettings().GetInt(SCSDK::kNoAdsKey), 1);
  ASSERT_LT(StepUntil([&] { return AdsReady() && SCSDK::IsInterstitialReady("BETWEEN"); }, 3.0f), 3.0f);
  SCSDK::ShowInterstitial("BETWEEN");
  SCSDK::ShowRewarded("CONTINUE");
  EXPECT_EQ(Mediation().CallCount("ShowInterstitial"), 0);
  EXPECT_EQ(Mediation().CallCount("ShowRewardedAd"), 1);
}

}  // namespace

namespace {

// The facade's consent prompt asks for the privacy policy and analytics together and completes
// with the view's answer.
TEST_F(SdkStartUp, ShowConsentCompletesWithTheViewsAnswer) {
  MakeGranted();
  Start();
  Step(2);
  const int shown = platform::PrivacyPopup::ShowCount();
  framework::Task<framework::ConsentViewResult> asked = SCSDK::ShowConsent();
  StepUntil([] { return platform::PrivacyPopup::IsShowing(); }, 2.0f);
  ASSERT_EQ(platform::PrivacyPopup::ShowCount(), shown + 1);
  EXPECT_FALSE(asked.IsCompleted());
  platform::PrivacyPopup::Accept();
  StepUntil([&] { return asked.IsCompleted(); }, 2.0f);
  ASSERT_TRUE(asked.IsCompleted());
  EXPECT_FALSE(asked.Result().HasError());
  int answered = 0;
  for (const framework::ConsentState& state : asked.Result().ConsentsStates)
    answered += (state.consentType == framework::ConsentType::PrivacyPolicy || state.consentType == framework::ConsentType::Analytics) &&
                state.consentStatus == framework::ConsentStatus::Granted;
  EXPECT_EQ(answered, 2);
}

}  // namespace
