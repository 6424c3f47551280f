/*
 * Runs the phone maker's ads provider from its selection at start-up to a finished rewarded video.
 * It checks both directions of the link with the plug-in: the methods the provider calls, read
 * from the bridge's record, and the callbacks sent by name to the receiving proxy, which come out
 * as provider events. Tests make the build, adjust the plug-in's fill and delays, and then start
 * until a provider exists, since the service can be reached only from that point.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/device/device_utils.hpp"
#include "platform/huawei/huawei_ads.hpp"
#include "sdk_fixture.hpp"
#include "src/framework/native/native_proxy_utility.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/huawei_ads_service.hpp"
#include "src/monetization/sdk/rewarded_mechanism.hpp"

namespace {

using sdk::HuaweiAdsService;
using sdk::SCSDK;

// A property list fragment with one ad unit for each kind of ad. It ends in a line break so that
// further keys can be appended directly.
constexpr const char* kIds = R"(<key>HUAWEI_ADS_INTERSTITIAL_ID</key><string>hw-interstitial</string>
<key>HUAWEI_ADS_VIDEO_ID</key><string>hw-video</string>
<key>HUAWEI_ADS_BANNER_ID</key><string>hw-banner</string>
)";

// A store build of the phone maker on a device with only its services.
class HuaweiProvider : public sdk_testing::SdkFixture {
 protected:
  // The package identifier is set before the host is made, the device and plug-in afterwards, and
  // all of it before Start(). Loads take no time by default; tests that need a pending load raise
  // loadSeconds themselves.
  void MakeMakerBuild(const std::string& extra = {}) {
    packageIdentifier = "com.vellmar.overtake.huawei";
    MakeGranted(testing_support::FastStartPlist(std::string(kIds) + extra));
    platform::DeviceUtils::Installed()->hmsOnly = true;
    Plugin().loadSeconds = 0.0f;
  }
  platform::HuaweiAds& Plugin() { return *platform::HuaweiAds::Installed(); }
  // Valid only after StartUntilProvider() in a maker's build: with no provider, or one of another
  // type, the cast gives null.
  HuaweiAdsService& Service() { return *dynamic_cast<HuaweiAdsService*>(SCSDK::AdsProvider()); }
  // The plug-in methods called since the last look.
  std::vector<std::string> NewCalls() {
    // Copies the methods from position seen_ onwards and then moves seen_ to the end. If 5 calls
    // were reported before and the record now holds 7, the result is the last 2. Calling it and
    // dropping the result clears the backlog before a step under test.
    std::vector<std::string> methods;
    const std::vector<platform::NativeCall> calls = platform::NativeBridge::CallsTo(platform::HuaweiAds::kClassName);
    for (std::size_t i = seen_; i < calls.size(); ++i) methods.push_back(calls[i].method);
    seen_ = calls.size();
    return methods;
  }
  void StartUntilProvider() {
    Start();
    // StepUntil gives the seconds it took, so a value below the limit means the condition was met.
    // A failure here leaves only this helper, not the calling test.
    ASSERT_LT(StepUntil([] { return SCSDK::AdsProvider() != nullptr; }, 10.0f), 10.0f);
  }

 private:
  // Position of the first call not yet reported. It starts at 0 for each test, as every test gets
  // its own fixture object, but a second Make in one test would not reset it.
  std::size_t seen_ = 0;
};

// The maker's build picks this provider; it hands the plug-in the property list's ad units, the
// test switch in any case and the consent; remote config fails at once, so "wait for remote
// config" does not hold the ads back.
TEST_F(HuaweiProvider, TheMakersBuildStartsTheMakersAdsAtOnce) {
  MakeMakerBuild("<key>HUAWEI_ADS_TEST_MODE</key><string>True</string>\n"
                 "<key>initialize_after_remote_config</key><string>TRUE</string>\n");
  int failed = 0;
  sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add([&] { ++failed; });
  StartUntilProvider();
  EXPECT_EQ(failed, 1);
  // "Fetched" means the question is settled, not that values came: it is true after a failed fetch
  // too, which is what lets the waiting ads start.
  EXPECT_TRUE(sdk::FirebaseRemoteConfig::FirebaseConfigFetched());
  EXPECT_EQ(Plugin().AdUnits(), (std::vector<std::string>{"hw-interstitial", "hw-video", "hw-banner"}));
  EXPECT_TRUE(Plugin().TestMode());
  EXPECT_TRUE(Plugin().Consent());
  EXPECT_EQ(Mediation().Calls().size(), 0u);
  // The receiving proxy is named by the plug-in's static field.
  EXPECT_EQ(Service().ReceiverObjectName(), platform::HuaweiAds::kReceiverName);
  // The proxy found under the plug-in's name must be the very object the service holds, or
  // callbacks sent to that name would never reach this provider.
  EXPECT_EQ(framework::NativeProxyUtility::GetNativeProxy<sdk::HuaweiAdsComponent>(platform::HuaweiAds::kReceiverName),
            Service().Receiver());
  EXPECT_TRUE(StepUntil([] { return SCSDK::IsRewardedReady("CONTINUE"); }, 2.0f) < 2.0f);
  EXPECT_TRUE(log_.Contains("HuaweiAdsService::Initialize"));
  EXPECT_TRUE(log_.Contains("HuaweiAdsComponent::OnVideoLoadSucceeded"));
}

// The identifier only begins like the maker's and the device is not limited to the maker's
// services. The ad units are still in the property list, which shows that their presence alone
// does not select the plug-in.
TEST_F(HuaweiProvider, AGooglePlayBuildKeepsTheMediationProvider) {
  packageIdentifier = "com.vellmar.overtake.huawei.beta";
  MakeGranted(testing_support::FastStartPlist(kIds));
  Start();
  StepUntil([] { return SCSDK::AdsProvider() != nullptr; }, 10.0f);
  EXPECT_EQ(dynamic_cast<HuaweiAdsService*>(SCSDK::AdsProvider()), nullptr);
  EXPECT_TRUE(platform::NativeBridge::CallsTo(platform::HuaweiAds::kClassName).empty());
}

// Each operation's plug-in calls, by the plug-in's state.
TEST_F(HuaweiProvider, OperationsCallThePlugIn) {
  MakeMakerBuild();
  // With no fill and a delay of 5 s, a load started below stays pending while the interstitial
  // calls are checked, so each answer about the loading state is predictable.
  Plugin().fill = false;
  Plugin().bannerFill = false;
  Plugin().loadSeconds = 5.0f;
  StartUntilProvider();
  Step();
  // Drops the calls made during start-up, so the lists below hold only what each operation causes.
  NewCalls();
  HuaweiAdsService& service = Service();
  EXPECT_FALSE(service.IsInterstitialReady("MENU"));
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isInterstitialLoaded"}));
  service.ShowAdWithLocation("MENU");
  // A show with nothing loaded becomes a load: it asks whether an ad is loaded, then whether one
  // is on its way, and loads only when both answers are no.
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isInterstitialLoaded", "isInterstitialLoading", "loadInterstitial"}));
  service.ShowAdWithLocation("MENU");  // already loading: no second load
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isInterstitialLoaded", "isInterstitialLoading"}));
  EXPECT_FALSE(service.IsVideoShowed());
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isRewardedVideoShown"}));
  service.HideBanner();
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"hideBanner"}));
  service.StartCachingInterstitial();
  // Caching asks for neither state first: it loads even though the show above has left a load
  // pending.
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"loadInterstitial"}));

  // A banner asked for before it has loaded is loaded and then shown without a further call.
  Plugin().bannerFill = true;
  Plugin().loadSeconds = 0.2f;
  int shown = 0;
  service.BannerShowEvent().Add([&] { ++shown; });
  service.ShowBanner();
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isBannerLoaded", "loadBanner"}));
  StepUntil([&] { return shown > 0; }, 1.0f);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Plugin().BannerVisible());
}

// Failed loads of either kind are retried every 0.5 s for as long as they fail.
TEST_F(HuaweiProvider, FailedLoadsRetryEveryHalfSecond) {
  MakeMakerBuild();
  Plugin().fill = false;
  StartUntilProvider();
  // Both kinds keep failing at the same time from start-up on, so the second one is simply
  // measured later in the same run.
  for (const char* load : {"loadRewardedVideo", "loadInterstitial"}) {
    auto loads = [load] {
      std::size_t count = 0;
      for (const auto& call : platform::NativeBridge::CallsTo(platform::HuaweiAds::kClassName)) count += call.method == load ? 1 : 0;
      return count;
    };
    // Loads made before the measurement are left out. With 3 of them, the fourth call gives at[0]
    // and the fifth at[1].
    const std::size_t before = loads();
    std::vector<float> at;
    // The condition is evaluated as the clock steps and doubles as the recorder, noting the time
    // whenever the count has passed those already noted. Four times at 0.5 s apart need about 2 s,
    // well within the limit of 5 s.
    StepUntil([&] {
      if (loads() > before + at.size()) at.push_back(Now());
      return at.size() >= 4;
    }, 5.0f);
    ASSERT_EQ(at.size(), 4u) << load;
    // Calls are noticed only at a step, hence the tolerance of 0.05 s.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.5f, 0.05f) << load;
  }
}

// A rewarded show with no video fails at the end of the frame, never inside the call.
TEST_F(HuaweiProvider, ARewardedFailureComesAtTheEndOfTheFrame) {
  MakeMakerBuild();
  Plugin().fill = false;
  StartUntilProvider();
  std::vector<std::string> failures;
  Service().VideoFailEvent().Add([&](const std::string& unit) { failures.push_back(unit); });
  Service().ShowVideo("CONTINUE");
  EXPECT_TRUE(failures.empty());
  Step();
  // The event carries the ad unit from the property list, not the placement "CONTINUE" given to
  // the show.
  EXPECT_EQ(failures, (std::vector<std::string>{"hw-video"}));
}

// Also when the plug-in class cannot be opened, so the provider has no receiver.
TEST_F(HuaweiProvider, WithoutItsPlugInARewardedFailureStillComesAtTheEndOfTheFrame) {
  MakeMakerBuild();
  platform::NativeBridge::UnregisterClass(platform::HuaweiAds::kClassName);
  // A provider still appears without the plug-in class, so start-up does not hang; the service
  // just has no receiver, which the assertion below confirms.
  StartUntilProvider();
  ASSERT_TRUE(log_.Contains(engine::LogLevel::Error, "cannot be opened"));
  ASSERT_EQ(Service().Receiver(), nullptr);
  std::vector<std::string> failures;
  Service().VideoFailEvent().Add([&](const std::string& unit) { failures.push_back(unit); });
  Service().ShowVideo("CONTINUE");
  EXPECT_TRUE(failures.empty());
  Step();
  EXPECT_EQ(failures.size(), 1u);
}

// The 21 callbacks, sent by name to the receiving proxy, and the events they raise.
TEST_F(HuaweiProvider, CallbacksRaiseTheProvidersEvents) {
  MakeMakerBuild();
  Plugin().fill = false;
  // The plug-in's own loads would answer only after 100 s, far beyond the few frames stepped here,
  // so every event counted comes from a message sent by the test.
  Plugin().loadSeconds = 100.0f;
  StartUntilProvider();
  HuaweiAdsService& service = Service();
  std::map<std::string, int> raised;
  std::vector<std::string> units;
  // Makes a handler that counts under the given name. The name is copied as a pointer, which is
  // fine for string literals; the map is shared by reference.
  auto count = [&](const char* name) { return [&raised, name] { ++raised[name]; }; };
  // Same count, for events that carry an ad unit, whose ids are also kept in order of arrival.
  auto unit = [&](const char* name) {
    return [&raised, &units, name](const std::string& id) {
      ++raised[name];
      units.push_back(id);
    };
  };
  service.InterstitialCachedSuccessfulEvent().Add(count("InterstitialCached"));
  service.InterstitialCachedFailEvent().Add(count("InterstitialCacheFailed"));
  service.InterstitialDisplayEvent().Add(unit("InterstitialDisplay"));
  service.InterstitialClickedEvent().Add(count("InterstitialClicked"));
  service.EndOfAdEvent().Add(count("EndOfAd"));
  service.AdFailEvent().Add(count("AdFail"));
  service.VideoCachedSuccessfulEvent().Add(count("VideoCached"));
  service.VideoCachedFailEvent().Add(count("VideoCacheFailed"));
  service.VideoDisplayEvent().Add(unit("VideoDisplay"));
  service.VideoClickEvent().Add(count("VideoClick"));
  service.VideoCaneceledEvent().Add(count("VideoCanceled"));
  service.VideoSuccessEvent().Add(count("VideoSuccess"));
  service.VideoFailEvent().Add(unit("VideoFail"));
  service.BannerShowEvent().Add(count("BannerShow"));
  service.ClickOnBannerEvent().Add(unit("BannerClick"));
  service.BannerHideEvent().Add(count("BannerHide"));
  service.BannerIsNotShownEvent().Add(count("BannerNotShown"));
  const struct {
    const char* callback;
    const char* event;  // nullptr: nothing but the log
  } rows[] = {
      {"OnInterstitialLoadSucceeded", "InterstitialCached"}, {"OnInterstitialLoadFailed", "InterstitialCacheFailed"},
      {"OnInterstitialOpened", "InterstitialDisplay"},       {"OnInterstitialClicked", "InterstitialClicked"},
      {"OnInterstitialClosed", "EndOfAd"},                    {"OnInterstitialFailed", "AdFail"},
      {"OnVideoLoadSucceeded", "VideoCached"},                {"OnVideoLoadFailed", "VideoCacheFailed"},
      {"OnVideoOpened", "VideoDisplay"},                      {"OnVideoClicked", "VideoClick"},
      {"OnVideoClosed", nullptr},                             {"OnVideoFinished", nullptr},
      {"OnVideoCancelled", "VideoCanceled"},                  {"OnVideoRewarded", "VideoSuccess"},
      {"OnVideoFailed", "VideoFail"},                         {"OnBannerLoadFailed", nullptr},
      {"OnBannerOpened", "BannerShow"},                       {"OnBannerClicked", "BannerClick"},
      {"OnBannerClosed", "BannerHide"},                       {"OnBannerFailed", "BannerNotShown"},
  };
  for (const auto& row : rows) {
    // Comparing the whole map with a copy taken before the message proves that the expected event
    // rose exactly once and that no other rose with it. For a row with nullptr the map must not
    // change at all.
    const std::map<std::string, int> before = raised;
    platform::NativeBridge::SendMessageToObject(platform::HuaweiAds::kReceiverName, row.callback, "m");
    Step(2);
    std::map<std::string, int> expected = before;
    if (row.event) ++expected[row.event];
    EXPECT_EQ(raised, expected) << row.callback;
    EXPECT_TRUE(log_.Contains(std::string("HuaweiAdsComponent::") + row.callback + " m")) << row.callback;
  }
  // The order is that of the rows: interstitial opened, video opened, video failed, banner
  // clicked.
  EXPECT_EQ(units, (std::vector<std::string>{"hw-interstitial", "hw-video", "hw-video", "hw-banner"}));
  // A loaded banner: its load callback shows it.
  NewCalls();
  platform::NativeBridge::SendMessageToObject(platform::HuaweiAds::kReceiverName, "OnBannerLoadSucceeded");
  Step(2);
  // The message was sent by hand, so the plug-in itself holds no banner. The show therefore finds
  // none loaded and turns to a load, which is how its attempt becomes visible here.
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"isBannerLoaded", "loadBanner"}));
}

// A rewarded continue through the maker's ads: watched to the end, it is a success.
TEST_F(HuaweiProvider, ARewardedVideoPlaysThroughToSuccess) {
  MakeMakerBuild();
  Plugin().videoSeconds = 1.0f;
  StartUntilProvider();
  ASSERT_LT(StepUntil([] { return SCSDK::IsRewardedReady("CONTINUE"); }, 3.0f), 3.0f);
  int success = 0;
  int displays = 0;
  // These are the facade's events, not the provider's, so the test also covers the path from the
  // provider up to what the game listens to. They are added before the show so that no display is
  // missed.
  SCSDK::VideoSuccessEvent.Add([&] { ++success; });
  SCSDK::VideoDisplayEvent.Add([&] { ++displays; });
  SCSDK::ShowRewarded("CONTINUE");
  StepUntil([&] { return success > 0; }, 3.0f);
  EXPECT_EQ(displays, 1);
  EXPECT_EQ(success, 1);
  // The next video loads after the close.
  EXPECT_LT(StepUntil([] { return SCSDK::IsRewardedReady("CONTINUE"); }, 2.0f), 2.0f);
}

}  // namespace
