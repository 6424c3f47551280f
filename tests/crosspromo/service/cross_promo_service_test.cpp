/*
 * Exercises the cross-promotion service end to end: a JSON configuration is shipped, the engine is
 * started, and frames are stepped until the expected effect appears or the frame budget runs out.
 * Clicks and impressions enter through the service and pass along chains of targets ordered by
 * priority. Their results are read back from three places: the ad server's request list, the URL
 * opener's history and the captured log. These gather entries over a whole test, so table-driven
 * tests clear them or compare counts taken before and after. Consent and the platform's identifier
 * answer are process-wide or per-engine state, so they must be set before the impression that
 * depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "crosspromo/support/cross_promo_fixture.hpp"
#include "platform/url/url_opener.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/crosspromo/crosspromo_exceptions.hpp"
#include "src/crosspromo/units/banner.hpp"

namespace crosspromo::testing {
namespace {

using engine::LogLevel;
using Reply = platform::AdServerReply;

// An impression target ahead of the built-in ones that always fails.
class ThrowingImpressionTarget final : public IImpressionTarget {
 public:
  // Priorities run from high to low, so 5 comes before the built-in 0 and -10 and the chain meets
  // this failure first.
  [[nodiscard]] int Priority() const override { return 5; }
  void Initialize() override {}
  void Deinitialize() override {}
  framework::Task<bool> ExecuteImpression(AdUnit, DisplayedAdInfo) override {
    // The method is not a coroutine, so the exception leaves the call itself and no task is ever
    // returned. The chain must therefore guard the call as well as the awaiting.
    throw std::runtime_error("target broke");
  }
};

class CrossPromoServiceTest : public CrossPromoFixture {
 protected:
  template <typename T>
  void Await(const framework::Task<T>& task) {
    // A task that is already complete costs no frame. Otherwise the limit is 600 frames of 1/60 s,
    // ten seconds on the virtual clock. The assertion below leaves only this helper, so a caller
    // carries on after a timeout.
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) Step();
    ASSERT_TRUE(task.IsCompleted());
  }
  // Returns a copy of the history so far. It dereferences engine_, so it may be called only
  // between Start and the engine's reset.
  std::vector<std::string> Opened() { return platform::UrlOpener::Of(*engine_).Opened(); }
  // Starts with the advertising identifier granted and answered as `answer`, then shows an ad
  // without its own tracking address, so its impression goes to the ad server as an event.
  void ReportAnImpressionWithTheIdentifier(const std::string& answer) {
    // The fixture's constructor resets the identifier class, so the mode and answer are set here,
    // before the engine starts and can ask for them.
    platform::AdvertisingIdentifier::SetMode(platform::AdvertisingIdentifier::Mode::AnswerAtOnce);
    platform::AdvertisingIdentifier::SetAnswer({answer, true, ""});
    Start(Configuration());
    framework::Core::GetService<framework::IConsentService>()->SetConsentStatus(framework::ConsentType::AdvertisingIdentifier,
                                                                                framework::ConsentStatus::Granted);
    // The consent service exists only after Start, so the grant comes late; these frames let it
    // take effect before the impression is built.
    StepFrames(5);
    DisplayedAdInfo untracked;
    untracked.placementIdentifier = "default";
    Service().ExecuteImpression(AdUnit::Interstitial, untracked);
  }
};

TEST_F(CrossPromoServiceTest, WithoutAWaterfallSourceTheServiceStaysUninitialised) {
  struct Case {
    const char* name;
    std::string configuration;
    const char* error;
  };
  // The first row leaves the node out. The second names a registered type of the wrong kind, so
  // the lookup succeeds and the check against the interface fails, which gives a different
  // message.
  const Case cases[] = {
      {"no node", WithBasics(""), "Could not initialize Cross Promo service. The waterfall source is not set!"},
      {"not a source", WithBasics(R"("CrossPromo": {"waterfallsSource": "Orvantis.CrossPromo.DefaultClickTarget"})"),
       "Could not initialize Cross Promo service. The waterfall source instance type is not assignable to IWaterfallsSource!"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Both rows share one capture; without clearing it, a line from the first row could satisfy
    // the second.
    log_.Clear();
    Start(row.configuration);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, row.error));
    EXPECT_FALSE(Service().IsInitialized());
    // An uninitialised service must still answer: null for an ad, false for availability, and the
    // default settings below.
    EXPECT_EQ(Service().GetAd(AdUnit::Banner), nullptr);
    EXPECT_FALSE(Service().IsAdAvailable(AdUnit::Banner));
    EXPECT_EQ(Service().GetAdUnitConfiguration(AdUnit::EmbeddedSquare).adsDownloadedInAdvance, 2) << "the node's defaults";
    EXPECT_EQ(Service().AssetsDownloadManager().MaximumActiveDownloads(), 3);
    // The engine goes before the static state, in the same order as the fixture's destructor, so
    // the next row starts from nothing.
    engine_.reset();
    framework::Core::ResetStaticState();
  }
}

// It needs the assets service's cache and reads consent and the metadata service's app id.
TEST_F(CrossPromoServiceTest, StartsAfterTheAssetsConsentAndMetadataServices) {
  Start(Configuration());
  std::vector<std::string> order;
  const std::string prefix = "Initialize service of type '";
  // Keeps the type name between the quotes. For "Initialize service of type 'A.B'" the text has 32
  // characters and the prefix 28, so 32 - 28 - 1 = 3 characters remain, "A.B", without the closing
  // quote.
  for (const engine::LogLine& line : log_.Lines())
    if (line.text.rfind(prefix, 0) == 0) order.push_back(line.text.substr(prefix.size(), line.text.size() - prefix.size() - 1));
  // A name that was not logged yields order.size(). The assertion below rules that out for the
  // service itself, and a missing dependency then fails its comparison because its index is too
  // large.
  const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  const auto crossPromo = at("Orvantis.CrossPromo.CrossPromoService");
  ASSERT_LT(crossPromo, static_cast<std::ptrdiff_t>(order.size()));
  for (const char* before : {"Orvantis.Assets.AssetsService", "Orvantis.Consent.ConsentService",
                             "Orvantis.ApplicationMetadata.ApplicationMetadataService"}) {
    EXPECT_LT(at(before), crossPromo) << before;
  }
  EXPECT_TRUE(Service().IsInitialized());
}

TEST_F(CrossPromoServiceTest, ChainsRunByPriorityAndAFailingTargetDoesNotStopThem) {
  framework::ScopedTypeRegistration registration;
  // Registration must precede Start, because the service collects its targets by interface while
  // starting.
  registration.Register<ThrowingImpressionTarget>("Tests.ThrowingImpressionTarget").Base<IImpressionTarget>();
  Start(Configuration());
  std::vector<int> impressions;
  for (const auto& target : Service().ImpressionTargets()) impressions.push_back(target->Priority());
  EXPECT_EQ(impressions, (std::vector<int>{5, 0, -10}));
  std::vector<int> clicks;
  for (const auto& target : Service().ClickTargets()) clicks.push_back(target->Priority());
  EXPECT_EQ(clicks, (std::vector<int>{80, -1000}));

  DisplayedAdInfo info;
  info.placementIdentifier = "default";
  info.promotedAppId = "com.vellmar.harbourrun";
  Service().ExecuteImpression(AdUnit::Interstitial, info);
  // The event arrives although the first target threw, so the rest of the chain still ran, and it
  // arrived from one target only.
  ASSERT_TRUE(StepUntil([&] { return server_.CountRequests("/api/event") == 1; }));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Error when processing impression.\ntarget broke"));
}

TEST_F(CrossPromoServiceTest, ArgumentErrors) {
  Start(Configuration());
  EXPECT_FALSE(Service().IsAdAvailable(AdUnit::Rewarded, ""));
  // Asked right after Start, before the ad queue has arrived, so no banner can be ready yet.
  EXPECT_FALSE(Service().IsAdAvailable<Banner>());
  // IAd is the common interface and belongs to no unit. Without ADD_FAILURE a call that does not
  // throw would skip the handler and pass. Only the start of the message is compared, since the
  // type name follows it.
  try {
    (void)Service().GetAd<IAd>();
    ADD_FAILURE() << "no error";
  } catch (const framework::ArgumentException& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Unsupported ad type: ", 0), 0u) << error.what();
  }
  try {
    (void)Service().GetAdUnitController(static_cast<AdUnit>(7));
    ADD_FAILURE() << "no error";
  } catch (const ArgumentOutOfRangeException& error) {
    EXPECT_NE(std::string(error.what()).find("(Parameter 'adUnit')"), std::string::npos);
  }
}

TEST_F(CrossPromoServiceTest, ClickTargetsOpenWhatTheClickAddressLeadsTo) {
  Start(Configuration());
  const std::string base = server_.BaseUrl();
  struct Case {
    const char* name;
    std::string clickUrl;
    std::vector<Reply> script;
    std::string opened;  // empty: nothing
  };
  const Case cases[] = {
      {"302 to the Play web store", base + "/click/com.vellmar.skyhop", {}, "market://details?id=com.vellmar.skyhop"},
      {"302 to the Play web store without a query", base + "/click/p",
       {Reply::Status(302, "https://play.google.com/store/apps/details")}, "market://details"},
      {"302 elsewhere", base + "/click/a", {Reply::Status(302, "https://www.example.com/promo?x=1")}, "https://www.example.com/promo?x=1"},
      {"200", base + "/click/b", {Reply::Status(200, "ok")}, base + "/click/b"},
      {"301 keeps the address", base + "/click/c", {Reply::Status(301, "https://play.google.com/store/apps/details?id=x")},
       base + "/click/c"},
      {"no network: the default target", "http://127.0.0.1:1/click/d", {}, "http://127.0.0.1:1/click/d"},
      {"a script address is not opened", base + "/click/e", {Reply::Status(302, "javascript:alert(1)")}, base + "/click/e"},
      {"empty", "", {}, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Cuts the base address off to get the path, so base + "/click/p" becomes "/click/p". Only
    // rows under the base carry a script; on the empty address this substr would throw.
    if (!row.script.empty()) server_.Script(row.clickUrl.substr(base.size()), row.script);
    // The history grows from row to row, so each row is judged by how many entries it adds.
    const std::size_t before = Opened().size();
    DisplayedAdInfo info;
    info.clickTrackingUrl = row.clickUrl;
    Await(Service().ExecuteClickAsync(AdUnit::Banner, info));
    const std::vector<std::string> opened = Opened();
    if (row.opened.empty()) {
      EXPECT_EQ(opened.size(), before);
    } else {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back(), row.opened);
    }
  }
  // The log is not cleared between rows, so one check after the loop covers the row without an
  // address.
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Could not find suitable target for invoking click!"));
  // A 302 to a scheme other than https, http or market is refused by both targets.
  server_.Script("/click/f", {Reply::Status(302, "intent://scan/#Intent;end")});
  DisplayedAdInfo info;
  info.clickTrackingUrl = "file:///data/app.apk";
  const std::size_t before = Opened().size();
  // The click's task completes even when the address is refused, so the unchanged count below is a
  // final result and not an early reading.
  Await(Service().ExecuteClickAsync(AdUnit::Banner, info));
  EXPECT_EQ(Opened().size(), before);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Refusing to open file:///data/app.apk"));
}

TEST_F(CrossPromoServiceTest, ImpressionUrlsAreTriedThreeTimesBackToBack) {
  Start(Configuration());
  // A default reply stands for every request to the path, so each attempt gets the same 500.
  server_.SetDefaultReply("/impression/x", Reply::Status(500));
  DisplayedAdInfo info;
  info.placementIdentifier = "default";
  info.impressionTrackingUrl = server_.BaseUrl() + "/impression/x";
  Service().ExecuteImpression(AdUnit::Banner, info);
  // This line is logged once the attempts are used up. Waiting for it keeps the count below from
  // being read between two attempts.
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("[cp] Could not find suitable target for impression!"); }));
  EXPECT_EQ(server_.CountRequests("/impression/x"), 3u);
  for (int attempt = 1; attempt <= 3; ++attempt)
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Can't execute impression request on attempt " + std::to_string(attempt) + " of 3."));
  EXPECT_EQ(server_.CountRequests("/api/event"), 0u) << "an ad with its own impression URL is not reported to the server";
}

// Tracking addresses are fetched only as https (or http on this machine): plain http elsewhere
// is refused before any request; the click then falls to the default target, which opens it.
TEST_F(CrossPromoServiceTest, ImpressionAndClickAddressesAreHeldToTheAddressPolicy) {
  Start(Configuration());
  DisplayedAdInfo info;
  info.placementIdentifier = "default";
  info.impressionTrackingUrl = "http://example.com/impression/z";
  Service().ExecuteImpression(AdUnit::Banner, info);
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("[cp] Could not find suitable target for impression!"); }));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Refusing to send the impression to http://example.com/impression/z: only https"));
  // Each failed request would log an attempt, so the absence of such a line shows that the refusal
  // came before the first one.
  EXPECT_FALSE(log_.Contains("Can't execute impression request")) << "nothing was asked";
  DisplayedAdInfo click;
  click.clickTrackingUrl = "http://example.com/click/z";
  Await(Service().ExecuteClickAsync(AdUnit::Banner, click));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[cp] Refusing to send the click to http://example.com/click/z: only https"));
  // Guards the call to back() below, which is undefined on an empty vector.
  ASSERT_FALSE(Opened().empty());
  EXPECT_EQ(Opened().back(), "http://example.com/click/z");
}

// The default impression target used to call third-party tracking addresses even with
// analytics consent denied.
TEST_F(CrossPromoServiceTest, WithAnalyticsDeniedNoImpressionIsSent) {
  Start(Configuration());
  framework::Core::GetService<framework::IConsentService>()->SetConsentStatus(framework::ConsentType::Analytics,
                                                                              framework::ConsentStatus::Denied);
  // The two ads cover both routes: this one has its own tracking address, and the next would be
  // reported to the ad server as an event.
  DisplayedAdInfo tracked;
  tracked.placementIdentifier = "default";
  tracked.impressionTrackingUrl = server_.BaseUrl() + "/impression/y";
  Service().ExecuteImpression(AdUnit::Banner, tracked);
  DisplayedAdInfo untracked;
  untracked.placementIdentifier = "default";
  Service().ExecuteImpression(AdUnit::Interstitial, untracked);
  // There is no event to wait for when nothing should happen, so a fixed number of frames is
  // stepped. Each step waits for requests in flight, so one that had been sent would be counted.
  StepFrames(20);
  EXPECT_EQ(server_.CountRequests("/impression/y"), 0u);
  EXPECT_EQ(server_.CountRequests("/api/event"), 0u);
}

// With the advertising identifier granted, the server's event carries the platform's answer;
// an empty answer goes out as the all-zero identifier, never as "".
TEST_F(CrossPromoServiceTest, TheImpressionEventCarriesTheGrantedIdentifierOrTheAllZeroOne) {
  struct Row {
    const char* answer;
    const char* sent;
  };
  const Row rows[] = {{"38400000-8cf0-11bd-b23e-10b96e40000d", "38400000-8cf0-11bd-b23e-10b96e40000d"},
                      {"", "00000000-0000-0000-0000-000000000000"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    // The server outlives each row's engine. Without clearing, the first row's event would end the
    // second row's wait before its own event arrived.
    server_.ClearRequests();
    ReportAnImpressionWithTheIdentifier(row.answer);
    ASSERT_TRUE(StepUntil([&] { return server_.CountRequests("/api/event") == 1; }));
    std::string body;
    for (const auto& request : server_.Requests())
      if (request.path == "/api/event") body = request.body;
    // The closing quote is part of the search, so the whole value must match and not just its
    // beginning.
    EXPECT_NE(body.find(std::string(R"("tracking_idfa":")") + row.sent + "\""), std::string::npos) << body;
    engine_.reset();
    framework::Core::ResetStaticState();
  }
}

// A server that echoes the event in its failure answer puts no identifier in the log.
TEST_F(CrossPromoServiceTest, TheImpressionFailureLineMasksTheIdentifier) {
  const std::string idfa = "38400000-8cf0-11bd-b23e-10b96e40000d";
  // The server already runs from the fixture's constructor, so its reply can be scripted before
  // the engine starts.
  server_.Script("/api/event", {Reply::Status(500, R"({"echo":{"tracking_idfa":")" + idfa + R"("}})")});
  ReportAnImpressionWithTheIdentifier(idfa);
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("[vund] Impression event failed server-side."); }));
  // The mask keeps the hyphens and the surrounding JSON, and replaces every digit and letter of
  // the value with a star.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, R"({"echo":{"tracking_idfa":"********-****-****-****-************"}})"));
  // No level is given here, so the identifier must be missing from lines of every severity.
  EXPECT_FALSE(log_.Contains(idfa));
}

}  // namespace
}  // namespace crosspromo::testing
