/*
 * Runs the Vund waterfall source inside an engine against a scripted ad server and checks both
 * ends: the requests that arrive at /api/queue, and the log lines and ad queues that come out. A
 * test first sets server replies, platform statics and the package identifier, then calls Start
 * with a configuration and steps frames until a request or log line shows up. The server and the
 * log belong to the fixture and outlast an engine, so tests that start a second one clear what
 * they would otherwise count twice. The last test checks the config node's address upgrade on its
 * own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosspromo/support/cross_promo_fixture.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/crosspromo/vund/vund_common.hpp"
#include "src/crosspromo/vund/vund_config_node.hpp"

namespace crosspromo::testing {
namespace {

using Reply = platform::AdServerReply;
using engine::LogLevel;

// Unlike the all-zero identifier, so a body that carries it proves the platform's answer was used,
// and a search of the log for it proves the masking.
constexpr const char* kIdfa = "38400000-8cf0-11bd-b23e-10b96e40000d";

// Joins text instead of using a JSON writer, so key order and spacing count in the comparison.
// `units` is a finished JSON array and goes in without quotes. App id, region and language are
// fixed here, so a test that changes the package or the locale cannot compare against this body.
std::string QueueBody(const std::string& idfa, const std::string& units) {
  return R"({"idfa":")" + idfa + R"(","idfv":null,"app_id":"com.vellmar.overtake","device_region":"US","device_language":"en","ad_units":)" +
         units + "}";
}

// Counts lines at exactly this level that hold the text anywhere; a line that holds it twice
// counts once. Needed where the number of retries matters, since Contains gives only a yes or no.
std::size_t CountLines(const engine::LogCapture& log, LogLevel level, const std::string& text) {
  std::size_t count = 0;
  for (const auto& line : log.Lines())
    if (line.level == level && line.text.find(text) != std::string::npos) ++count;
  return count;
}

class VundWaterfallSourceTest : public CrossPromoFixture {
 protected:
  std::size_t Queries() const { return server_.CountRequests("/api/queue"); }
  // The first queue request the server saw (ad files may have been fetched around it).
  std::string FirstQueryBody() const {
    for (const auto& request : server_.Requests())
      if (request.path == "/api/queue") return request.body;
    // Without a queue request the body is empty, so tests wait for one before they compare.
    return {};
  }
  // Passes on at least `count` requests. It cannot show that no more follow; for that a test steps
  // further frames and compares Queries() exactly.
  bool WaitForQueries(std::size_t count, int frames = 120) {
    return StepUntil([&] { return Queries() >= count; }, frames);
  }
};

TEST_F(VundWaterfallSourceTest, QueueBodiesAreByteExactForEachFlagSet) {
  struct Case {
    const char* name;
    std::string flags;
    std::string units;
  };
  // The flags are a JSON fragment with a leading comma, because they follow other members of the
  // node. With no flags all four units are asked for. The embedded square goes out as "video": the
  // third row switches off that and rewarded, which leaves banner and interstitial.
  const Case cases[] = {
      {"every unit", "", R"(["banner","video","interstitial","rewarded"])"},
      {"rewarded only", R"(,"queryForBanners":false,"queryForEmbeddedSquare":false,"queryForInterstitials":false)", R"(["rewarded"])"},
      {"banner and interstitial", R"(,"queryForEmbeddedSquare":false,"queryForRewarded":false)", R"(["banner","interstitial"])"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    server_.ClearRequests();
    Start(Configuration(row.flags));
    ASSERT_TRUE(WaitForQueries(1));
    platform::AdServerRequest request;
    // Other paths may be requested around the query, so the path is checked; with several queue
    // requests the last one wins.
    for (const auto& seen : server_.Requests())
      if (seen.path == "/api/queue") request = seen;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/json");
    EXPECT_EQ(request.body, QueueBody(vund::kZeroAdvertisingIdentifier, row.units));
    StepFrames(5);
    // Each row needs an engine of its own. The old engine is destroyed before the static state is
    // reset, the order kept at every restart in this file.
    engine_.reset();
    framework::Core::ResetStaticState();
  }
}

// The app id is the metadata service's (the engine's package identifier); region and
// language are the device locale's, as the locale provider read them at start-up.
TEST_F(VundWaterfallSourceTest, TheBodyNamesThePackageAndTheDeviceLocale) {
  packageIdentifier_ = "com.vellmar.other";
  // Has to be set before Start. "iw" is the former language code for Hebrew and must go out as
  // "he", and the lower-case region must go out as "IL".
  platform::DeviceLocale::Set(platform::LocaleInfo{"iw", "il"});
  Start(Configuration());
  ASSERT_TRUE(WaitForQueries(1));
  // The searched text runs from the app id to the comma after the language, so it fixes the order
  // of these three keys while leaving out the identifiers and the units.
  EXPECT_NE(FirstQueryBody().find(R"("app_id":"com.vellmar.other","device_region":"IL","device_language":"he",)"),
            std::string::npos)
      << FirstQueryBody();
}

TEST_F(VundWaterfallSourceTest, NothingIsSentWithoutUnitsAppIdOrAUsableServiceUrl) {
  struct Case {
    const char* name;
    std::string vund;
    std::string appId;
    const char* warning;
  };
  // Each row breaks one condition only: the first has a valid app id but no unit, the second has
  // the units on by default but no app id.
  const Case cases[] = {
      {"no unit", R"(,"queryForBanners":false,"queryForEmbeddedSquare":false,"queryForInterstitials":false,"queryForRewarded":false)",
       kAppId, "[vund] There's no ad unit for which 'Use' is marked as 'true' in the Vund Config Node. Won't query service for ads."},
      {"no app id", "", "", "[vund] App Id is not set in Vund Config Node. Won't query service for ads."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    packageIdentifier_ = row.appId;
    log_.Clear();
    Start(Configuration(row.vund));
    // Gives a request that should not exist some frames in which to appear before the count is
    // checked.
    StepFrames(10);
    EXPECT_EQ(Queries(), 0u);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, row.warning));
    engine_.reset();
    framework::Core::ResetStaticState();
  }
  // The shipped value is empty; a plain-http address off this machine is refused too.
  for (const std::string& url : {std::string(), std::string("http://ads.example.com"), std::string("not a url")}) {
    SCOPED_TRACE(url);
    log_.Clear();
    packageIdentifier_ = kAppId;
    // Written out instead of using Configuration, so that the service address can be chosen per
    // pass.
    Start(WithBasics(R"("CrossPromo": {"waterfallsSource": "Orvantis.CrossPromo.Vund.VundWaterfallSource"},
              "CrossPromo.Vund": {"serviceUrl": ")" + url + R"("})"));
    StepFrames(5);
    // A refused address is reported like a missing one: all three values end in this same warning.
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[vund] Service url is not set in Vund Config Node. Won't query service for ads."));
    engine_.reset();
    framework::Core::ResetStaticState();
  }
  // The requests are not cleared in this test, so this zero covers the three addresses as well as
  // the rows above.
  EXPECT_EQ(Queries(), 0u);
}

TEST_F(VundWaterfallSourceTest, TheAdvertisingIdentifierConsentDecidesWhenAndWhatIsSent) {
  using Mode = platform::AdvertisingIdentifier::Mode;
  // Unknown: the platform has not answered yet, so nothing goes out.
  platform::AdvertisingIdentifier::SetMode(Mode::AnswerManually);
  // The answer is prepared before Start but held back in this mode until AnswerPending is called.
  platform::AdvertisingIdentifier::SetAnswer({kIdfa, true, ""});
  Start(Configuration());
  StepFrames(30);
  EXPECT_EQ(Queries(), 0u) << "waits while the consent is unknown";
  // Granted: the source asks for the identifier, then queries with it.
  platform::AdvertisingIdentifier::AnswerPending();
  // Consent and identifier are two separate questions. The first AnswerPending settles the
  // consent; the source needs frames to see that and ask for the identifier, and only then does
  // the second call have something to answer.
  StepFrames(2);
  platform::AdvertisingIdentifier::AnswerPending();
  ASSERT_TRUE(WaitForQueries(1));
  EXPECT_EQ(FirstQueryBody(), QueueBody(kIdfa, R"(["banner","video","interstitial","rewarded"])"));
  EXPECT_FALSE(log_.Contains(kIdfa)) << "the identifier is masked in every line";
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[vund] Advertising identifier: ********-****-****-****-************, tracking enabled: True"));
  engine_.reset();
  framework::Core::ResetStaticState();

  // Granted with an empty identifier: the all-zero one goes out.
  server_.ClearRequests();
  // The identifier's mode and answer are static, so destroying the engine does not clear them.
  platform::AdvertisingIdentifier::Reset();
  platform::AdvertisingIdentifier::SetMode(Mode::AnswerAtOnce);
  platform::AdvertisingIdentifier::SetAnswer({"", true, ""});
  Start(Configuration());
  ASSERT_TRUE(WaitForQueries(1));
  EXPECT_EQ(FirstQueryBody(), QueueBody(vund::kZeroAdvertisingIdentifier, R"(["banner","video","interstitial","rewarded"])"));
}

TEST_F(VundWaterfallSourceTest, DeliversEveryUnitOfTheFixture) {
  Start(Configuration());
  // Only rewarded, the last unit in the request, is waited for. The lines for the other units are
  // then checked without waiting, so they must have been logged by this point.
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("[CP] Received waterfalls for Rewarded. Entries: 1"); }));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Received waterfalls for Banner. Entries: 1"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Received waterfalls for EmbeddedSquare. Entries: 1"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Received waterfalls for Interstitial. Entries: 2"));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[CP] Finished setting waterfalls data for Banner"));
  // The banner's host page is the configured container, its content the "standard" asset.
  const auto& banners = Service().Banners().placementQueues.at("default")->queue;
  // An assertion, not an expectation, since the next lines index into the queue.
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->remoteHostAssetUrl, server_.BaseUrl() + "/assets/banner.html");
  EXPECT_EQ(banners[0]->remoteContentAssetUrl, server_.BaseUrl() + "/assets/banner_standard.png");
  EXPECT_EQ(banners[0]->creationId, banners[0]->remoteContentAssetUrl);
  const auto& interstitials = Service().Interstitials().placementQueues.at("default")->queue;
  ASSERT_EQ(interstitials.size(), 2u);
  EXPECT_EQ(interstitials[1]->internalIdentifier, "com.vellmar.pocketfarm");
  EXPECT_EQ(interstitials[1]->remoteHostAssetUrl, server_.BaseUrl() + "/assets/interstitial.html");
  EXPECT_TRUE(interstitials[0]->impressionUrl.empty());
  // Received is not yet available: the ad may need more frames after its waterfall is set, so this
  // waits instead of checking once.
  EXPECT_TRUE(StepUntil([&] { return Service().IsAdAvailable(AdUnit::Interstitial); }));
}

// Plays one scripted reply per row. One expected request means the first answer ended the fetch;
// two means it was retried, and the second request, past the end of the script, got the server's
// usual reply.
TEST_F(VundWaterfallSourceTest, AnswersOtherThanSuccess) {
  struct Case {
    const char* name;
    std::vector<Reply> script;
    std::size_t requests;
    std::vector<std::pair<LogLevel, std::string>> lines;
  };
  // Ends in a line break because the exception's name follows in the same log entry, as the
  // oversized row shows.
  const std::string exception = "[vund] Exception during communication with server.\n";
  // A reply for another app only causes a warning and is still read, which is why the empty-queue
  // warnings follow it. Rewarded is absent from that reply and warns just as the empty banner
  // array does.
  const Case cases[] = {
      {"no content", {Reply::Status(204)}, 1, {{LogLevel::Info, "[vund] queue request was successful, but no content is available for this app."}}},
      {"malformed", {Reply{Reply::Kind::Malformed, 200, {}}}, 1, {{LogLevel::Error, exception}}},
      {"oversized", {Reply{Reply::Kind::Oversized, 200, {}}}, 1, {{LogLevel::Error, exception + "HttpContentTooLargeException"}}},
      {"no ad_units", {Reply::Status(200, R"({"app":"com.vellmar.overtake"})")}, 1, {{LogLevel::Error, exception}}},
      {"null body", {Reply::Status(200, "null")}, 1, {{LogLevel::Warning, "[vund] Queue response was successful, but the response body is null!"}}},
      {"other app, empty units", {Reply::Status(200, R"({"app":"com.other","ad_units":{"banner":[]}})")}, 1,
       {{LogLevel::Warning, "[vund] Queue response has a different app id than queried!. Queried: `com.vellmar.overtake` Got: `com.other`"},
        {LogLevel::Warning, "[vund] Response for banners was successful, but the queue is empty!"},
        {LogLevel::Warning, "[vund] Response for rewarded was successful, but the queue is empty!"}}},
      {"redirected off this machine, then fine", {Reply::Status(302, "http://example.com/api/queue")}, 2,
       {{LogLevel::Error,
         "Refusing to follow the redirect to http://example.com/api/queue: only https addresses (or http on this machine) are allowed."},
        {LogLevel::Warning, "Http return code: 0. Waiting 3 seconds to retry."}}},
      {"dropped then fine", {Reply{Reply::Kind::Drop, 200, {}}}, 2,
       {{LogLevel::Warning, "Http return code: 0. Waiting 3 seconds to retry."}, {LogLevel::Info, "[CP] Received waterfalls for Banner"}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    server_.ClearRequests();
    server_.Script("/api/queue", row.script);
    log_.Clear();
    Start(Configuration());
    // At 60 frames a second this is 4 seconds: enough for one 3 second wait and the second
    // request, too short for another wait.
    StepFrames(240);
    EXPECT_EQ(Queries(), row.requests);
    for (const auto& [level, text] : row.lines) EXPECT_TRUE(log_.Contains(level, text)) << text;
    if (row.requests == 1) {
      EXPECT_FALSE(log_.Contains("[CP] Received waterfalls")) << "nothing delivered";
    }
    engine_.reset();
    framework::Core::ResetStaticState();
  }
}

TEST_F(VundWaterfallSourceTest, BadRequestIsSentOnceWithTheIdentifierMasked) {
  platform::AdvertisingIdentifier::SetMode(platform::AdvertisingIdentifier::Mode::AnswerAtOnce);
  platform::AdvertisingIdentifier::SetAnswer({kIdfa, true, ""});
  // Only one 400 is scripted and the reply repeats the identifier, so the masking has to cover the
  // response text as well as the request.
  server_.Script("/api/queue", {Reply::Status(400, R"({"error":"bad idfa )" + std::string(kIdfa) + R"("})")});
  Start(Configuration());
  // Longer than the 3 second wait at 60 frames a second, so a retry would show up in the count.
  StepFrames(400);
  EXPECT_EQ(Queries(), 1u);
  const std::string masked = "********-****-****-****-************";
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[vund] Bad Request. No retry attempts will be made.\nRequest sent:" +
                                                 QueueBody(masked, R"(["banner","video","interstitial","rewarded"])") +
                                                 "\nResponse received:{\"error\":\"bad idfa " + masked + "\"}"));
  EXPECT_FALSE(log_.Contains(kIdfa));
}

// The waits are the host's real-time delayed calls, so they run on while the game is paused.
TEST_F(VundWaterfallSourceTest, ServerErrorsAreRetriedThreeTimesThreeSecondsApart) {
  // A default reply rather than a script, so that every attempt fails.
  server_.SetDefaultReply("/api/queue", Reply::Status(500));
  Start(Configuration());
  // With scaled time at a standstill, a wait measured in game time would never end.
  engine_->GetClock().SetTimeScale(0.0f);
  ASSERT_TRUE(WaitForQueries(1));
  auto* host = dynamic_cast<framework::ComponentHostService*>(framework::Core::ComponentHost());
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(StepUntil([&] { return host->PendingInvokeCount() == 1; }, 30)) << "the retry waits on the host";
  // Taken once the retry is waiting on the host, not when the request went out, so the server's
  // answering time does not count towards the 3 seconds.
  const float first = engine_->GetClock().RealtimeSinceStartup();
  ASSERT_TRUE(WaitForQueries(2, 400));
  const float second = engine_->GetClock().RealtimeSinceStartup();
  EXPECT_GE(second - first, 3.0f);
  EXPECT_LT(second - first, 3.2f);
  ASSERT_TRUE(WaitForQueries(3, 400));
  // Three is the total number of attempts, the first included; these frames would reveal a fourth.
  StepFrames(400);
  EXPECT_EQ(Queries(), 3u);
  // Each failed attempt logs this line, the last one too, hence three lines for three requests.
  EXPECT_EQ(CountLines(log_, LogLevel::Warning, "Http return code: InternalServerError. Waiting 3 seconds to retry."), 3u);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[vund] Could not fetch data from server on attempt 3 of 3."));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[vund] Could not fetch queue data after 3 failed attempts."));
  EXPECT_FALSE(Service().IsAdAvailable(AdUnit::Interstitial));
  EXPECT_EQ(Service().GetAd(AdUnit::Banner), nullptr);
  EXPECT_EQ(host->PendingInvokeCount(), 0u);
}

// Without a connection there is no HTTP status, so the code is logged as 0, as for a dropped
// reply, and the usual three attempts are made.
TEST_F(VundWaterfallSourceTest, AClosedPortCountsAsStatusZero) {
  Start(WithBasics(R"("CrossPromo": {"waterfallsSource": "Orvantis.CrossPromo.Vund.VundWaterfallSource"},
            "CrossPromo.Vund": {"serviceUrl": "http://127.0.0.1:1"})"));
  // Two waits of 3 seconds take 360 frames at 60 a second; the rest is room for the connection
  // attempts.
  StepFrames(420);
  EXPECT_EQ(CountLines(log_, LogLevel::Warning, "Http return code: 0. Waiting 3 seconds to retry."), 3u);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Querying http://127.0.0.1:1/api/queue on attempt 1 of 3"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[vund] Could not fetch queue data after 3 failed attempts."));
}

TEST_F(VundWaterfallSourceTest, FramesKeepSteppingWhileTheServerIsSlowAndATimeOutIsNotRetried) {
  server_.SetDelay(std::chrono::milliseconds(300));
  Start(Configuration());
  const auto frame = engine_->GetClock().FrameCount();
  for (int i = 0; i < 5; ++i) engine_->Step(1.0f / 60.0f);  // no waiting: the request is still out
  EXPECT_EQ(engine_->GetClock().FrameCount(), frame + 5);
  EXPECT_FALSE(log_.Contains("[CP] Received waterfalls"));
  ASSERT_TRUE(StepUntil([&] { return log_.Contains("[CP] Received waterfalls for Banner"); }));
  engine_.reset();
  framework::Core::ResetStaticState();

  server_.SetDelay(std::chrono::milliseconds(0));
  server_.ClearRequests();
  server_.Script("/api/queue", {Reply{Reply::Kind::Stall, 200, {}}});
  // Static and read by the client, so it is lowered before the second Start; a stalled reply then
  // times out well within the stepped frames.
  framework::HttpClient::DefaultTimeoutMs = 300;
  log_.Clear();
  Start(Configuration());
  StepFrames(400);
  // Unlike a dropped connection, which is retried, a time-out is handled as an exception and stops
  // after one request.
  EXPECT_EQ(Queries(), 1u) << "a time-out ends the fetch";
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "[vund] Exception during communication with server.\nTaskCanceledException"));
}

// UpgradeVersion returns whether it changed the node. A second call finds the new default and
// changes nothing, so it can be repeated, and an address set by hand is kept even when it is plain
// http.
TEST(VundConfigNode, UpgradeVersionMovesOnlyTheOldDefaultToHttps) {
  VundConfigNode node;
  node.serviceUrl = VundConfigNode::kLegacyServiceUrl;
  EXPECT_TRUE(node.UpgradeVersion());
  EXPECT_EQ(node.serviceUrl, VundConfigNode::kDefaultServiceUrl);
  EXPECT_FALSE(node.UpgradeVersion());
  node.serviceUrl = "http://127.0.0.1:5000";
  EXPECT_FALSE(node.UpgradeVersion());
  EXPECT_EQ(node.serviceUrl, "http://127.0.0.1:5000");
}

}  // namespace
}  // namespace crosspromo::testing
