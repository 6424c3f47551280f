/*
 * Starts a whole engine with a given configuration text and checks whether the input service
 * creates its event dispatcher object. Start registers the configuration, two scenes and the load
 * hooks, and then loads the first scene, which brings Core up. Each row runs against fresh static
 * state and follows the object through a frame, a scene load and Core::Deinitialize. Core is
 * static, so both the fixture and the loop have to reset it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/standalone_input_module.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/input/input_service.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/scratch_folder.hpp"
#include "framework/support/start_up.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

class InputServiceTest : public ::testing::Test {
 protected:
  InputServiceTest() { Core::ResetStaticState(); }
  ~InputServiceTest() override {
    // The engine goes first, then the static state it worked with. Callbacks still queued for the
    // main thread are run last, so they do not spill into the next test.
    engine_.reset();
    Core::ResetStaticState();
    ThreadUtility::InvokeAwaitingCallbacks();
  }

  // Starts an engine whose facade reads `configuration`, with a second scene to load.
  void Start(std::string configuration) {
    // The configuration and the hooks are in place before the first scene starts, because the
    // tests expect Core to be initialised as soon as Start returns.
    engine_ = std::make_unique<engine::Engine>(testing::EngineOptionsIn(folder_));
    engine_->GetResources().RegisterAsset<std::string>("Core/config", std::make_shared<std::string>(std::move(configuration)));
    engine_->RegisterScene("Main", [] {});
    engine_->RegisterScene("Other", [] {});
    InstallLoadHooks(*engine_);
    engine_->Start("Main");
  }

  testing::ThrowExceptionsScope exceptions_{false};
  testing::ScratchFolder folder_;
  // Declared after the scratch folder, so the engine is destroyed before the folder its options
  // point to.
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(InputServiceTest, CreatesOnePersistentDispatcherUnlessConfiguredNotTo) {
  struct Row {
    const char* name;
    std::string configuration;
    bool creates;
  };
  std::string off = testing::ShippedConfiguration();
  const std::string on = "\"createEventSystem\": true";
  // The search needs the exact spelling and spacing of `on`. If the shipped text lacks it, find
  // returns npos and replace throws std::out_of_range, so the row cannot quietly run with the
  // setting still on.
  off.replace(off.find(on), on.size(), "\"createEventSystem\": false");
  const Row rows[] = {
      {"shipped", testing::ShippedConfiguration(), true},
      {"node absent", R"({"diagnostics": {"throwExceptions": "false"}})", true},
      {"switched off", off, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The previous row's engine is destroyed before the static state is reset, in the same order
    // as in the fixture's destructor.
    engine_.reset();
    Core::ResetStaticState();
    Start(row.configuration);
    ASSERT_TRUE(Core::IsInitialized());
    IInputService* input = Core::Input();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(dynamic_cast<InputService*>(input)->IsInitialized()) << "initialises either way";
    engine::GameObject* object = engine::GameObject::Find(InputService::kObjectName);
    if (!row.creates) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(input->EventSystem(), nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(input->EventSystem(), object->GetComponent<engine::EventSystem>());
    EXPECT_NE(object->GetComponent<engine::StandaloneInputModule>(), nullptr);
    engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(engine::EventSystem::Current(), input->EventSystem()) << "the dispatcher that works";

    engine_->LoadScene("Other");
    engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(engine::GameObject::Find(InputService::kObjectName), object) << "survives scene loads";

    Core::Deinitialize();
    engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(engine::GameObject::Find(InputService::kObjectName), nullptr);
    EXPECT_EQ(input->EventSystem(), nullptr);
  }
}

}  // namespace
}  // namespace framework
