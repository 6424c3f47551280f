/*
 * Exercises the static facade as an application would meet it: a configuration asset is
 * registered, the engine loads its first scene, and the facade then starts by itself unless the
 * configuration forbids it. The tests cover the service order, the main-thread callback queue, the
 * facade's own scene, a broken configuration and a manual start. Since the facade is static, its
 * state is reset before and after each test. Stepping the engine stands between an action and its
 * effect wherever work is left to the next frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/host/component_host_service.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/logging/logger_configurator_service.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/throw_exceptions_scope.hpp"
#include "framework/support/scratch_folder.hpp"
#include "framework/support/start_up.hpp"

namespace framework {
namespace {

using testing::ShippedConfiguration;


std::vector<std::string> InfoLinesStartingWith(const engine::LogCapture& capture, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : capture.Lines())
    if (line.level == engine::LogLevel::Info && line.text.rfind(prefix, 0) == 0) lines.push_back(line.text.substr(prefix.size()));
  return lines;
}

// Registers no configuration itself, so each test has to ship one before it calls Start.
class CoreStartUp : public ::testing::Test {
 protected:
  // The facade's static state is cleared before the load hooks are installed, so that the coming
  // start does not see services left by an earlier test.
  CoreStartUp() : engine_(testing::EngineOptionsIn(folder_)) {
    Core::ResetStaticState();
    platform::AdvertisingIdentifier::Reset();
    engine_.RegisterScene("Main", [] {});
    InstallLoadHooks(engine_);
  }
  // Resetting comes before draining, so callbacks queued up to and during the reset are also run
  // while the engine still exists.
  ~CoreStartUp() override {
    Core::ResetStaticState();
    ThreadUtility::InvokeAwaitingCallbacks();
  }

  // Has to be called before the engine starts, because the facade reads the asset during that
  // start.
  void ShipConfiguration(std::string text) {
    engine_.GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(std::move(text)));
  }

  testing::ThrowExceptionsScope exceptions_{false};
  // The engine's options point into this folder, so it is declared before the engine and outlives
  // it.
  testing::ScratchFolder folder_;
  engine::Engine engine_;
};

TEST_F(CoreStartUp, StartsFromTheShippedConfigurationAfterTheFirstScene) {
  ShipConfiguration(ShippedConfiguration());
  engine::LogCapture capture;
  engine_.Start("Main");
  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_EQ(Application::PersistentDataPath(), (folder_ / "persistent")) << "paths cached before the first scene";
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  // The logger settings first, then the host, then the other services; consent after the
  // metadata its privacy view reads.
  EXPECT_EQ(InfoLinesStartingWith(capture, "Initialize service of type "),
            (std::vector<std::string>{"'Orvantis.FilteredLoggerConfigurator.LoggerConfiguratorService'",
                                      "'Orvantis.ComponentHostService'", "'Orvantis.ActivityService'",
                                      "'Orvantis.Input.InputService'", "'Orvantis.Assets.AssetsService'",
                                      "'Orvantis.ApplicationMetadata.ApplicationMetadataService'",
                                      "'Orvantis.Consent.ConsentService'"}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "'Orvantis.Core' initialization finished with success."));
  EXPECT_NE(Core::LoggerConfigurator(), nullptr);
  EXPECT_NE(Core::ComponentHost(), nullptr);
  EXPECT_NE(Core::GetService<IConsentService>(), nullptr);
  EXPECT_EQ(Core::Data(), nullptr) << "declared but not built";
  EXPECT_EQ(Core::GetService<IDataService>(), nullptr);
  EXPECT_NE(Core::Activity(), nullptr);
  EXPECT_NE(Core::Assets(), nullptr);
  EXPECT_FALSE(capture.Contains("consent view type")) << "the shipped privacy view exists";
  // Keys the facade reads are added to the tree.
  EXPECT_NE(Core::Config()->GetProperty("servicesFacade/servicesConfig/componentHostServiceType"), nullptr);

  bool answered = false;
  // The callback runs before Initialize returns, so the flag can be checked on the next line
  // without stepping a frame.
  Core::Initialize([&](bool result) { answered = result; });
  EXPECT_TRUE(answered) << "a caller after start-up is answered at once";
}

// An empty configuration is enough here: automatic start is on by default, and the host service is
// among the defaults.
TEST_F(CoreStartUp, TheHostRunsWorkerCallbacksOnTheMainThreadEveryFrame) {
  ShipConfiguration(R"({})");
  engine_.Start("Main");
  ASSERT_NE(engine::GameObject::Find("ComponentHost"), nullptr);
  int frameUpdates = 0;
  std::vector<std::string> order;
  auto frame = Core::ComponentHost()->FrameUpdate().Subscribe([&] {
    ++frameUpdates;
    order.push_back("frame");
  });
  bool onMain = false;
  std::thread worker([&] {
    // Called from a worker, this only queues the function. It runs later on the main thread, which
    // the flag captured inside it proves.
    ThreadUtility::ExecuteOnMainThread([&] {
      onMain = ThreadUtility::IsMainThread();
      order.push_back("callback");
    });
  });
  // Joining before the step makes sure the callback is already queued, and that the order list is
  // not touched by two threads at once.
  worker.join();
  EXPECT_TRUE(order.empty());
  engine_.Step();
  EXPECT_TRUE(onMain);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "callback"})) << "drained after the frame subscribers";
  engine_.StepFrames(3);
  // One single step plus three more gives 4 updates, so the subscriber runs exactly once per
  // frame.
  EXPECT_EQ(frameUpdates, 4);

  bool done = false;
  Core::Deinitialize([&] { done = true; });
  EXPECT_TRUE(done);
  // The host object is looked up only after another step, since its destruction is completed by
  // the frame and not by Deinitialize itself.
  engine_.Step();
  EXPECT_EQ(engine::GameObject::Find("ComponentHost"), nullptr) << "deinitialising destroys the host object";
}

// The "Core" scene exists from its first request until a scene load unloads it; deinitialising
// the facade destroys its root objects.
TEST_F(CoreStartUp, TheCoreSceneIsMadeOnRequestAndEmptiedByDeinitialisation) {
  ShipConfiguration(ShippedConfiguration());
  engine_.Start("Main");
  const int scene = Core::Scene();
  ASSERT_TRUE(engine_.IsSceneLoaded(scene));
  EXPECT_EQ(Core::Scene(), scene) << "made once";
  engine::GameObject* root = engine::GameObject::Create("CoreRoot");
  // The child is never moved by hand. It belongs to the Core scene through its parent, and it
  // disappears together with that parent.
  engine::GameObject::Create("CoreChild", &root->GetTransform());
  engine_.MoveObjectToScene(root, scene);
  EXPECT_EQ(root->SceneName(), "Core");
  // A control object that is not moved to the Core scene; it must survive, which shows that the
  // clean-up is limited to that scene.
  engine::GameObject* outside = engine::GameObject::Create("Outside");
  Core::Deinitialize();
  engine_.Step();
  EXPECT_EQ(engine::GameObject::Find("CoreRoot"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("CoreChild"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Outside"), outside) << "only the Core scene's objects";

  engine_.LoadScene("Main");
  engine_.Step();
  EXPECT_FALSE(engine_.IsSceneLoaded(scene)) << "unloaded by the scene load";
  // The old handle is no longer valid after the unload, so the request creates a new scene with a
  // different handle instead of returning the remembered one.
  const int again = Core::Scene();
  EXPECT_NE(again, scene);
  EXPECT_TRUE(engine_.IsSceneLoaded(again));
}

TEST_F(CoreStartUp, ACorruptShippedConfigurationFallsBackToTheBuiltInOne) {
  // The text breaks off inside the word true, so it cannot be parsed as JSON at all. The whole
  // text is discarded, not just the damaged value.
  ShipConfiguration(R"({"servicesFacade": {"initializeCoreAutomatically": tru)");
  engine::LogCapture capture;
  engine_.Start("Main");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Corrupted config file. Check config.json."));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "The shipped configuration could not be read; the built-in configuration is used instead."));
  EXPECT_TRUE(Core::IsInitialized()) << "the built-in values start the facade";
  EXPECT_NE(Core::ComponentHost(), nullptr);
}

TEST_F(CoreStartUp, NoAutomaticStartWhenTheConfigurationSaysSo) {
  ShipConfiguration(R"({"servicesFacade": {"initializeCoreAutomatically": false}})");
  engine_.Start("Main");
  EXPECT_FALSE(Core::IsInitialized());
  EXPECT_EQ(Core::ComponentHost(), nullptr);
  int succeeded = 0;
  // Subscribing after Start is early enough because nothing has been initialised yet. The count of
  // 1 shows that a manual start raises the event once, alongside the single callback.
  auto watch = Core::InitializationSucceeded().Subscribe([&] { ++succeeded; });
  std::vector<bool> results;
  Core::Initialize([&](bool result) { results.push_back(result); });
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(succeeded, 1);
}

}  // namespace
}  // namespace framework
