/*
 * Starts an ad server for each test and talks to it over HTTP, comparing the client's responses
 * with the server's own request log. Await makes the asynchronous client blocking by running its
 * callbacks on the test thread. One test follows a queue document to its asset and click redirect,
 * the other swaps the queue reply for a script.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "platform/ad_server/ad_server.hpp"
#include "src/framework/io/http_client.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace crosspromo {
namespace {

using namespace std::chrono_literals;
using framework::HttpClient;
using framework::HttpResponse;
using framework::Task;

// Pumps callbacks between short waits, because the test thread is the registered main thread. The
// ten-second limit ends the loop even if the task never completes.
HttpResponse Await(const Task<HttpResponse>& task) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
    HttpClient::WaitForRequestsInFlight(50ms);
    framework::ThreadUtility::InvokeAwaitingCallbacks();
  }
  return task.Result();
}

class AdServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::ThreadUtility::SetMainThreadId();
    // A fatal failure in SetUp makes the framework skip the test body, so no request is sent to a
    // server that did not start.
    ASSERT_TRUE(server_.Start());
  }
  platform::AdServer server_{OVERTAKE_AD_SERVER_CONTENT_DIR};
  HttpClient client_{false};
};

TEST_F(AdServerTest, ServesTheFixtureWithItsOwnAddressAndRecordsRequests) {
  const HttpResponse queue =
      Await(client_.PostAsync(server_.BaseUrl() + "/api/queue", R"({"app_id":"com.example.game"})", "application/json"));
  ASSERT_EQ(queue.StatusCode, 200);
  const auto body = nlohmann::json::parse(queue.Content);
  EXPECT_EQ(body["app"], "com.example.game");
  const auto& units = body["ad_units"];
  EXPECT_EQ(units["banner"].size(), 1u);
  EXPECT_EQ(units["video"].size(), 1u);
  ASSERT_EQ(units["interstitial"].size(), 2u);
  EXPECT_FALSE(units["interstitial"][0].contains("impression_url"));
  EXPECT_EQ(units["rewarded"].size(), 1u);
  const std::string video = units["interstitial"][0]["assets"]["video"];
  EXPECT_EQ(video, server_.BaseUrl() + "/assets/interstitial_1.mp4");

  const HttpResponse asset = Await(client_.GetAsync(video));
  EXPECT_EQ(asset.StatusCode, 200);
  EXPECT_EQ(asset.GetHeader("Content-Type"), "video/mp4");
  // %2F is an encoded slash, so decoding would give ../queue.json, which lies outside the assets.
  EXPECT_EQ(Await(client_.GetAsync(server_.BaseUrl() + "/assets/..%2Fqueue.json")).StatusCode, 404);

  // The check needs the 302 itself; a client that followed the redirect would fail here.
  const HttpResponse click = Await(client_.GetAsync(server_.BaseUrl() + "/click/com.vellmar.skyhop"));
  EXPECT_EQ(click.StatusCode, 302);
  EXPECT_EQ(click.GetHeader("Location"), "https://play.google.com/store/apps/details?id=com.vellmar.skyhop");

  // Four requests were sent, but the one answered with 404 is not recorded.
  ASSERT_EQ(server_.Requests().size(), 3u) << "a path outside the routes is not served at all";
  EXPECT_EQ(server_.Requests()[0].method, "POST");
  EXPECT_EQ(server_.Requests()[0].body, R"({"app_id":"com.example.game"})");
  EXPECT_EQ(server_.Requests()[0].contentType, "application/json");
  EXPECT_EQ(server_.CountRequests("/api/queue"), 1u);
}

TEST_F(AdServerTest, PlaysScriptedRepliesInOrderThenTheDefault) {
  using Reply = platform::AdServerReply;
  server_.Script("/api/queue", {Reply::Status(500), Reply::Status(204), Reply{Reply::Kind::Malformed, 200, {}}});
  auto post = [&] { return Await(client_.PostAsync(server_.BaseUrl() + "/api/queue", "{}", "application/json")); };
  EXPECT_EQ(post().StatusCode, 500);
  const HttpResponse empty = post();
  EXPECT_EQ(empty.StatusCode, 204);
  EXPECT_TRUE(empty.Content.empty());
  // This third scripted reply carries status 200, so only parsing the body reveals that it is
  // broken.
  EXPECT_FALSE(nlohmann::json::accept(post().Content));
  EXPECT_TRUE(nlohmann::json::accept(post().Content)) << "the fixture once the script is used up";
}

}  // namespace
}  // namespace crosspromo
