/*
 * Loads textures and an asset bundle through AssetsService from an HTTP server on the same machine
 * and checks the state, status code and error text of each request. The fixture registers the
 * served files, starts the server, puts its URL into the cached configuration and then initializes
 * the host and the service. A test starts a load and, unless it ends at once, steps engine frames
 * until the request is done, because download results reach the request through the main-thread
 * queue. The thread id, paths, configuration cache and loaded bundles are shared by the whole
 * process, so setup and teardown handle them for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/asset_bundle.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/assets/assets_service.hpp"
#include "src/framework/assets/load_requests.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/loopback_server.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// The length of 70 is given because the data holds zero bytes. Built from the pointer alone, the
// string would end at the first of them and keep only 8 bytes.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f"
    "\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00"
    "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

class LoadRequestsTest : public ::testing::Test {
 protected:
  LoadRequestsTest() {
    // The test thread becomes the main thread, so the callbacks drained by StepUntil and by the
    // destructor run here.
    ThreadUtility::SetMainThreadId();
    Application::SetRuntimeValues(folder_ / "data", folder_ / "persistent", folder_ / "cache", folder_ / "streaming", true);
    server_.Serve("/pic.png", kPng, "image/png");
    server_.Serve("/fake.png", "not an image", "image/png");
    server_.Serve("/level.bundle", "BUNDLE level\ntrack\nsky\n", "application/octet-stream");
    // Answers only once the server stops, so a download stays in flight.
    server_.Http().Get("/slow.png", [this](const httplib::Request&, httplib::Response& response) {
      // This route is added to the HTTP object directly and not through Serve, so it counts its
      // own hit.
      server_.CountHit("/slow.png");
      // The limit of 3 seconds keeps the handler from blocking for good if a test never stops the
      // server.
      server_.WaitForStop(3s);
      response.set_content(kPng, "image/png");
    });
    // The server runs before the configuration is built, because server_.Url goes into the text as
    // the base for the relative paths below.
    server_.Start();
    ConfigTools::SetCachedConfig(ConfigTools::LoadConfig(std::optional<std::string>(R"({"CoreAssets": {"serverConfig": {"url": ")" +
                                                                                  server_.Url("") + R"("}, "resources": [
        {"identifier": "pic", "defaultVariant": {"serverRelativePath": "pic.png"}},
        {"identifier": "fake", "defaultVariant": {"serverRelativePath": "fake.png"}},
        {"identifier": "slow", "defaultVariant": {"serverRelativePath": "slow.png"}},
        {"identifier": "level", "defaultVariant": {"resourceName": "level", "serverRelativePath": "level.bundle"}}]}})")));
    host_.Initialize();
    service_.UseHost(&host_);
    service_.Initialize();
  }
  ~LoadRequestsTest() override {
    // Teardown runs service, host, server. Stopping the server releases the handler that is still
    // waiting for /slow.png.
    service_.Deinitialize();
    host_.Deinitialize();
    server_.Stop();
    // The cancelled downloads report back within a poll or two.
    for (int i = 0; i < 20; ++i) {
      // Twenty rounds of 10 ms give late callbacks about 200 ms to arrive while the fixture's
      // members still exist.
      std::this_thread::sleep_for(10ms);
      ThreadUtility::InvokeAwaitingCallbacks();
    }
    // A bundle left in memory would be found by its resource name in the next test and hide a
    // missing download.
    engine::AssetBundle::UnloadAll();
    ConfigTools::ResetConfigCache();
  }

  // Steps frames (which drain the main-thread queue) until `done` or a time limit.
  template <typename Done>
  bool StepUntil(Done done) {
    // The condition is tested before the time, so one that already holds returns true without
    // stepping a frame. After 10 seconds the result is false, and callers wrap the call in
    // ASSERT_TRUE to end the test there.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_.Step();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  testing::ScratchFolder folder_;
  testing::LoopbackServer server_;
  engine::Engine engine_;
  ComponentHostService host_;
  // Declared after host_, so it is destroyed first, while the host whose address it was given
  // still exists.
  AssetsService service_;
};

TEST_F(LoadRequestsTest, TexturesDecodeFromPngAndOtherBytesFailWith200) {
  int finished = 0;
  auto good = service_.LoadTexture("pic", std::nullopt, [&](TextureRequest&) { ++finished; });
  ASSERT_TRUE(StepUntil([&] { return good->IsDone(); }));
  EXPECT_TRUE(good->IsSuccessful()) << good->Error();
  ASSERT_NE(good->LoadedTexture(), nullptr);
  EXPECT_EQ(good->LoadedTexture()->Width(), 1);
  EXPECT_EQ(finished, 1);
  // Cached now: the next load answers without the server. The loads are the interface's.
  IAssetsService& assets = service_;
  auto again = assets.LoadTexture("pic", [&](TextureRequest&) { ++finished; });
  EXPECT_TRUE(again->IsDone() && again->IsSuccessful());
  // No frame was stepped since the call, so the callback for a cached texture runs inside
  // LoadTexture itself.
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(server_.Hits("/pic.png"), 1);

  // The server labels these bytes image/png and delivers them normally, so the failure comes from
  // decoding and not from the transfer.
  auto bad = service_.LoadTexture("fake");
  ASSERT_TRUE(StepUntil([&] { return bad->IsDone(); }));
  EXPECT_FALSE(bad->IsSuccessful());
  EXPECT_EQ(bad->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(bad->Error(), "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
}

TEST_F(LoadRequestsTest, ASecondLoadOfAVariantThatIsDownloadingFailsWith402) {
  auto first = service_.LoadTexture("slow");
  // The download starts inside LoadTexture, before any frame, which is why a second call right
  // after it already collides.
  EXPECT_EQ(first->State(), AssetRequestState::Downloading);
  auto second = service_.LoadTexture("slow");
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(second->StatusCode(), AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_EQ(second->Error(),
            "Another request is already downloading the resource variant. Check if any request is downloading the variant "
            "before starting the download. ");
  // The refused request never began a download, so its state stays Idle although it is done.
  EXPECT_EQ(second->State(), AssetRequestState::Idle);
}

TEST_F(LoadRequestsTest, ACancelledRequestFinishesOnceWith499) {
  int finished = 0;
  auto request = service_.LoadTemporaryTexture(server_.Url("/slow.png"), 1, [&](TextureRequest&) { ++finished; });
  ASSERT_EQ(request->State(), AssetRequestState::Downloading);
  // Cancelling ends the request at once: the callback count is 1 before any frame is stepped, and
  // progress reads 1.0 although the server has sent nothing.
  request->CancelDownload();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
  EXPECT_EQ(request->Error(), "Client closed the request.");
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  // The cancelled download's own end arrives later and changes nothing.
  server_.Stop();
  // Frames on both sides of the pause let the late end arrive in between and still be delivered; a
  // second callback would make the count 2.
  engine_.StepFrames(30);
  std::this_thread::sleep_for(100ms);
  engine_.StepFrames(30);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ClientClosedRequest);
}

TEST_F(LoadRequestsTest, BundlesLoadOverFramesAndAreFoundInMemoryAfterwards) {
  auto request = service_.LoadBundle("level");
  // Waiting stops as soon as the state is Loading. The download is over by then, so the cancel
  // below is refused with a warning and the load goes on.
  ASSERT_TRUE(StepUntil([&] { return request->State() == AssetRequestState::Loading || request->IsDone(); }));
  engine::LogCapture capture;
  request->CancelDownload();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Cannot cancel request which is currently not downloading file."));
  ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
  EXPECT_TRUE(request->IsSuccessful()) << request->Error();
  ASSERT_NE(request->Bundle(), nullptr);
  EXPECT_EQ(request->Bundle()->Name(), "level");

  // Taken after the first load, so an equal count later proves that the second load sent no
  // request.
  const int hits = server_.Hits();
  IAssetsService& assets = service_;
  auto fromMemory = assets.LoadBundle("level");
  EXPECT_TRUE(fromMemory->IsDone() && fromMemory->IsSuccessful()) << "found by its resource name at once";
  EXPECT_EQ(fromMemory->Bundle(), request->Bundle());
  EXPECT_EQ(server_.Hits(), hits);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Loading asset bundle \"level\" from memory..."));
  request->Bundle()->Unload(true);
  EXPECT_EQ(engine::AssetBundle::FindLoaded("level"), nullptr);
}

}  // namespace
}  // namespace framework
