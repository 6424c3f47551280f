/*
 * Runs the four ad units through their life: an ad is taken from the service, shown, closed or
 * destroyed, and then checked for what it leaves behind. Tests first wait until every unit has a
 * ready ad, since ads are fetched while frames are stepped. The native side is played by recorded
 * bridge calls, by web views that the test closes, and by messages sent to named game objects.
 * Handles, controllers, the log and the ad server must then agree on events, active ads and
 * impressions. Use of a disposed ad is either logged or thrown, depending on a process-wide
 * switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "crosspromo/support/cross_promo_fixture.hpp"
#include "engine/core/game_object.hpp"
#include "src/crosspromo/crosspromo_exceptions.hpp"
#include "src/crosspromo/units/banner.hpp"
#include "src/crosspromo/units/embedded_square.hpp"
#include "src/crosspromo/units/interstitial.hpp"
#include "src/crosspromo/units/rewarded.hpp"

namespace crosspromo::testing {
namespace {

using engine::LogLevel;

// The setting outlives Deinitialize, which is what lets a test switch modes in the middle of a
// run. It is shared by the whole process, so a test that turns it on has to turn it off again.
void SetThrowExceptions(bool value) {
  framework::PropertyTree diagnostics;
  diagnostics.AddProperty("throwExceptions", value ? "true" : "false");
  framework::Exceptions::Initialize(&diagnostics);
  framework::Exceptions::Deinitialize();
}

class AdUnitsTest : public CrossPromoFixture {
 protected:
  // Starts against the fixture and waits until every unit has a ready ad.
  void StartReady() {
    Start(Configuration());
    // All four units are required in the same frame. A timeout leaves only this helper, so the
    // calling test goes on and its own null checks catch the missing ad.
    ASSERT_TRUE(StepUntil([&] {
      return Service().IsAdAvailable(AdUnit::Banner) && Service().IsAdAvailable(AdUnit::Interstitial) &&
             Service().IsAdAvailable(AdUnit::Rewarded) && Service().IsAdAvailable(AdUnit::EmbeddedSquare);
    }));
  }
  // The calls to the banner's native class, and their texts.
  static std::vector<platform::NativeCall> BannerCalls(const std::string& method) {
    // Keeps the bridge's order, so front() is the earliest call of that method and back() the
    // latest.
    std::vector<platform::NativeCall> calls;
    for (const auto& call : platform::NativeBridge::CallsTo(platform::crosspromotion::WebViews::kBannerClass))
      if (call.method == method) calls.push_back(call);
    return calls;
  }
  static std::string Text(const platform::NativeCall& call, std::size_t index) {
    return platform::TextOf(platform::ArgAt(call.args, index));
  }
  void SendTo(const char* object, const char* method, const std::string& id) {
    // Addresses the receiver by its object name, the way native code reaches the engine. ASSERT_NE
    // needs a function that returns void, and it stops the message from going through a null
    // pointer.
    engine::GameObject* target = engine::GameObject::Find(object);
    ASSERT_NE(target, nullptr) << object;
    target->SendMessage(method, id);
  }
};

TEST_F(AdUnitsTest, ABannerShownHiddenAndShownAgainCountsOneImpression) {
  StartReady();
  auto banner = Service().GetAd<Banner>();
  ASSERT_NE(banner, nullptr);
  // The pattern is a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
  // 9, a or b.
  EXPECT_TRUE(std::regex_match(banner->Identifier(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  int shown = 0;
  int hidden = 0;
  auto onShown = banner->Shown().Subscribe([&] { ++shown; });
  auto onHidden = banner->Hidden().Subscribe([&] { ++hidden; });
  banner->Show();
  StepFrames(3);
  // Hide and Show come in the same frame, so the hide must be neither lost nor merged with the
  // show that follows it.
  banner->Hide();
  banner->Show();
  StepFrames(10);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 1);
  const auto shows = BannerCalls("ShowBanner");
  // An assertion, because front() and back() below need the calls to exist.
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(BannerCalls("HideBanner").size(), 1u);
  EXPECT_EQ(Text(shows.front(), 0), banner->Identifier());
  EXPECT_EQ(Text(shows.back(), 0), banner->Identifier());
  EXPECT_EQ(Text(shows.front(), 1), banner->LocalHostAssetUrl());
  // The third argument is a JSON object that maps the host page's placeholder to the local file of
  // the creation; the second is the local host page itself.
  EXPECT_EQ(Text(shows.front(), 2), R"({"$asset_path_0$":")" + banner->LocalContentAssetUrl() + R"("})");
  // Two shows of one handle count as one impression. The ten frames before this give a second
  // request time to turn up.
  EXPECT_EQ(server_.CountRequests("/impression/banner-1"), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Managed - OnBannerShown `" + banner->Identifier() + "`"));
}

TEST_F(AdUnitsTest, AnOverriddenBannerReportsTheDisposedErrorOnShow) {
  StartReady();
  auto first = Service().GetAd<Banner>();
  first->Show();
  StepFrames(2);
  auto second = Service().GetAd<Banner>();
  // Only one banner can be up, so showing the second destroys the first and logs the warning
  // checked below.
  second->Show();
  StepFrames(2);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[CP] You've shown another banner w/o properly destroying previous banner."));
  ASSERT_TRUE(first->IsDestroyed());
  // Counted before the calls on the disposed banner, so the last check can prove that neither of
  // them added a native show.
  const std::size_t shows = BannerCalls("ShowBanner").size();
  first->Show();  // exceptions off (the test configuration)
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception has not been thrown! ObjectDisposedException: This ad is disposed"));
  // Repeats the same call in the other mode: first the error was only logged, now it must be
  // thrown. EXPECT_THROW does not leave the test, so the switch is restored even when the check
  // fails.
  SetThrowExceptions(true);
  EXPECT_THROW(first->Show(), ObjectDisposedException);
  SetThrowExceptions(false);
  EXPECT_EQ(BannerCalls("ShowBanner").size(), shows) << "a disposed banner never reaches the native view";
}

TEST_F(AdUnitsTest, RewardedGrantsOnlyForTheTrueFlagInAnyCase) {
  StartReady();
  struct Case {
    const char* data;
    bool grant;
  };
  for (const Case row : {Case{"TRUE", true}, Case{"yes", false}}) {
    SCOPED_TRACE(row.data);
    auto rewarded = Service().GetAd<Rewarded>();
    ASSERT_NE(rewarded, nullptr);
    std::vector<std::string> order;
    // Starts as the opposite of the expected value, so the check fails if the Hidden handler never
    // runs.
    bool grantInHidden = !row.grant;
    auto withResult = rewarded->HiddenWithResult().Subscribe([&](bool grant) { order.push_back(grant ? "result:true" : "result:false"); });
    auto hidden = rewarded->Hidden().Subscribe([&] {
      order.push_back("hidden");
      // Read inside the handler to prove that the reward is already decided when Hidden fires.
      grantInHidden = rewarded->GrantReward();
    });
    rewarded->Show();
    StepFrames(2);
    Views().CloseRewarded(row.data);
    // No frame is stepped after the close, so both events must fire within it, the result before
    // the plain Hidden.
    EXPECT_EQ(order, (std::vector<std::string>{row.grant ? "result:true" : "result:false", "hidden"}));
    EXPECT_EQ(grantInHidden, row.grant);
    EXPECT_TRUE(Service().RewardedAds().ActiveAds().empty());
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "ENTER callback OnAndroidAdEventReceived: "));
  // The native view got the listener as an object implementing its listener interface.
  const auto shows = platform::NativeBridge::CallsTo(platform::crosspromotion::WebViews::kRewardedClass);
  // One native show per row of the table; the listener is the fourth argument, at index 3.
  ASSERT_EQ(shows.size(), 2u);
  const auto listener = platform::ObjectOf(platform::ArgAt(shows.back().args, 3));
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->ClassName(), "com.vellmar.crosspromotion.WebViewAdEventListner");
}

TEST_F(AdUnitsTest, UnknownIdentifiersAndEventsChangeNothing) {
  StartReady();
  // A known event for an unknown ad: it is logged on arrival, then dropped with a warning.
  SendTo("core_CrossPromo_Interstitials", "OnAdShown", "not-an-ad");
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Managed - OnAdShown `not-an-ad`"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Received an 'executed' event for interstitial which is no longer available."));
  RewardedController::OnAndroidAdEventReceived("gone", "hidden", "True");
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Received a 'hidden' event for rewarded which is no longer available."));
  auto banner = Service().GetAd<Banner>();
  // The reverse case, a real banner with an unknown event. It logs an error, and the last two
  // checks show that the banner is neither destroyed nor removed from its map.
  BannerController::OnAndroidAdEventReceived(banner->Identifier(), "wiggle", "data");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[CP] Unrecognized ad event wiggle for banner with id " + banner->Identifier() + " and data: data"));
  // With both the identifier and the event unknown, the event is what gets reported.
  InterstitialController::OnAndroidAdEventReceived("x", "zoom", "");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[CP] Unrecognized ad event zoom for interstitial with id x and data: "));
  EXPECT_FALSE(banner->IsDestroyed());
  EXPECT_EQ(Service().Banners().Banners().size(), 1u);
}

// Interstitial and rewarded handles used to stay registered for ever unless the native view
// reported them hidden.
TEST_F(AdUnitsTest, InterstitialHandlesLeaveTheirMapOnDestroyAndOnAFailedShow) {
  StartReady();
  auto destroyed = Service().GetAd<Interstitial>();
  ASSERT_EQ(Service().Interstitials().ActiveAds().size(), 1u);
  // Destroy takes the handle out of the map at once, with no frame in between and without ever
  // having been shown.
  destroyed->Destroy();
  EXPECT_TRUE(Service().Interstitials().ActiveAds().empty());

  auto failing = Service().GetAd<Interstitial>();
  int failed = 0;
  auto onFailed = failing->ShowFailed().Subscribe([&] { ++failed; });
  // Removed after the ad was handed out as ready, so the failure arises in Show and not in the
  // readiness check.
  std::filesystem::remove(failing->LocalContentAssetUrl());  // the web view finds no cached file
  failing->Show();
  StepFrames(2);
  EXPECT_EQ(failed, 1);
  // A failed show is final: the handle leaves the map just as a closed one does.
  EXPECT_TRUE(Service().Interstitials().ActiveAds().empty());
}

TEST_F(AdUnitsTest, AnInterstitialShowsClosesAndAdvancesTheRoundRobin) {
  StartReady();
  auto first = Service().GetAd<Interstitial>();
  int hidden = 0;
  auto onHidden = first->Hidden().Subscribe([&] { ++hidden; });
  first->Show();
  StepFrames(2);
  EXPECT_EQ(Views().InterstitialId(), first->Identifier());
  // Closing works without a further frame: the handler has run and the handle is destroyed when
  // this returns.
  Views().CloseInterstitial();
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(first->IsDestroyed());
  ASSERT_TRUE(StepUntil([&] { return server_.CountRequests("/api/event") == 1; }));
  const std::string base = server_.BaseUrl();
  // The impression also starts fetching the next ad, so the event need not be the last request.
  const auto requests = server_.Requests();
  const auto event = std::find_if(requests.rbegin(), requests.rend(),
                                  [](const auto& request) { return request.path == "/api/event"; });
  ASSERT_NE(event, requests.rend());
  // Compares the whole body as text, so the order of the members and the null are part of what is
  // checked.
  EXPECT_EQ(event->body,
            R"({"event_type":"display","placement_name":"interstitial","promoted_app_name":"Harbour Run","promoted_app_id":"com.vellmar.harbourrun","promoted_app_type":"game","url":")" +
                base + R"(/click/com.vellmar.harbourrun","asset":")" + base +
                R"(/assets/interstitial_1.mp4","tracking_idfa":"00000000-0000-0000-0000-000000000000","tracking_idfv":null,"app_id":"com.vellmar.overtake"})");
  const auto& queue = Service().Interstitials().placementQueues.at("default")->queue;
  // Entry 1 is the ad after the one just shown. It must have both its files before the next GetAd,
  // or there would be no ready ad to hand out.
  ASSERT_TRUE(StepUntil([&] { return queue[1]->ContentAssetReady() && queue[1]->HostAssetReady(); }))
      << "the impression prefetches the next ad";
  auto second = Service().GetAd<Interstitial>();
  ASSERT_NE(second, nullptr);
  // The first ad promoted com.vellmar.harbourrun, so a different app here means the queue moved by
  // one entry.
  EXPECT_EQ(second->CurrentlyDisplayedAdInfo().promotedAppId, "com.vellmar.pocketfarm") << "the impression moved the queue on";
}

TEST_F(AdUnitsTest, TheEmbeddedSquarePlaysItsVideoAndMovesOnAtTheEndOfTheClip) {
  StartReady();
  auto square = Service().GetAd<EmbeddedSquare>();
  ASSERT_NE(square, nullptr);
  engine::GameObject* host = engine::GameObject::Create("Square");
  int shown = 0;
  auto onShown = square->Shown().Subscribe([&] { ++shown; });
  int hiddenCalls = 0;
  square->Show(std::make_shared<engine::RenderTexture>(64, 64, 0), host, [&](EmbeddedSquare&) { ++hiddenCalls; });
  engine::VideoPlayer* player = square->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->url, square->AssetUrl());
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::None);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->isLooping);
  // Plays the end of the clip. The square shows the next creation by itself, so Shown rises from 1
  // to 2 on the same handle.
  player->FinishClip();  // the next ready square of the placement: the same one, the only one
  EXPECT_EQ(shown, 2);
  // The second creation must go through the player already on the host; adding one for each clip
  // would pile them up.
  EXPECT_EQ(host->GetComponents<engine::VideoPlayer>().size(), 1u) << "one player, reused";

  // With both switches off, the end of a clip neither moves on nor repeats. It destroys the square
  // and runs the callback given to Show, once.
  square->AutoDisplayNextCreation = false;
  square->LoopCreationInManualMode = false;
  square->Next();
  player->FinishClip();
  EXPECT_TRUE(square->IsDestroyed());
  EXPECT_EQ(hiddenCalls, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Show embedded square with promoted app id com.vellmar.tilefall."));
  // The disposed square refuses to show again. Exceptions are off at this point, so the refusal
  // appears only in the log.
  square->Show(std::make_shared<engine::RenderTexture>(64, 64, 0), host, [](EmbeddedSquare&) {});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception has not been thrown! ObjectDisposedException"));
  // With exceptions thrown, a click on the disposed square is caught by the click's logging.
  SetThrowExceptions(true);
  // Click handles the exception itself even with throwing on, and logs its text after a line
  // break; Show on a disposed banner lets the same error through.
  EXPECT_NO_THROW(square->Click());
  SetThrowExceptions(false);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[CP] Exception during click.\nThis ad is disposed"));
}

}  // namespace
}  // namespace crosspromo::testing
