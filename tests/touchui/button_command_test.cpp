/*
 * Tests the commands that hang on a touch button: showing one of two objects, loading a scene,
 * opening an address, and choosing camera mode and steering. MakeCommand puts button, action and
 * command on one object, the test fills in the command's fields, and simulated fingers drive it
 * through stepped frames. The effect is then read from the scene, the registered scene callback,
 * the URL opener or the log. Fields must be filled before the first Step, because a switch applies
 * its state at its first update.
 */
#include <gtest/gtest.h>

#include "platform/url/url_opener.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/presentation/camera_type_command.hpp"
#include "src/touchui/button_command.hpp"
#include "src/world/input_manager.hpp"
#include "touchui/touchui_fixture.hpp"

namespace {

using game::Button;
using game::ButtonActionType;

class ButtonCommandTest : public touchui_testing::TouchUiFixture {
 protected:
  // A button at the origin with a command of type T, built as a scene builds it.
  template <typename T>
  T* MakeCommand(ButtonActionType action, bool defaultState = false) {
    // The scope ends when the function returns, so fields that a caller sets on the returned
    // command are assigned after it has closed.
    engine::Engine::Construction scene(Host());
    engine::GameObject& object = Target("button", 0, 0)->GetGameObject();
    Button* button = object.AddComponent<Button>();
    button->buttonActionType = action;
    // Added by hand only for Switch, so that the starting state can be chosen; for the other
    // actions `defaultState` has no effect.
    if (action == ButtonActionType::Switch) object.AddComponent<game::SwitchButtonAction>()->defaultState = defaultState;
    return object.AddComponent<T>();
  }
  // One frame handles the press and one the lift, which is short and still enough to count as a
  // tap.
  void Tap() {
    Press(0, 0, 0);
    Step();
    Release(0);
    Step();
  }
};

TEST_F(ButtonCommandTest, SwitchObjectCommandShowsOneOfTwo) {
  engine::GameObject* on = engine::GameObject::Create("on");
  engine::GameObject* off = engine::GameObject::Create("off");
  auto* command = MakeCommand<game::SwitchObjectCommand>(ButtonActionType::Switch, true);
  command->stateOn = on;
  command->stateOff = off;
  Step();
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  Tap();
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(ButtonCommandTest, ADelayedLoadComesAfterTheTap) {
  bool loaded = false;
  Host().RegisterScene("Next", [&] { loaded = true; });
  auto* command = MakeCommand<game::LoadLevelCommand>(ButtonActionType::Delayed);
  command->sceneName = "Next";
  Press(0, 0, 0);
  Step(1, 0.05f);
  Release(0);
  Step(1, 0.05f);  // the tap, at 0.1 s
  Step(3, 0.05f);  // 0.15 s after it
  EXPECT_FALSE(loaded);
  // Two frames and not one: a single one would land on 0.2 s exactly, where rounding could decide
  // the result.
  Step(2, 0.05f);  // more than 0.2 s after it
  EXPECT_TRUE(loaded);
}

TEST_F(ButtonCommandTest, ALongPressLoadsNothing) {
  bool loaded = false;
  Host().RegisterScene("Next", [&] { loaded = true; });
  MakeCommand<game::LoadLevelCommand>(ButtonActionType::Delayed)->sceneName = "Next";
  Press(0, 0, 0);
  // 20 frames of 0.05 s hold the finger for 1 s, too long for a tap.
  Step(20, 0.05f);
  Release(0);
  // Waits another second, well past the 0.2 s delay, so that a late load would be noticed.
  Step(20, 0.05f);
  EXPECT_FALSE(loaded);
}

TEST_F(ButtonCommandTest, OpenURLTrimsTheAddress) {
  MakeCommand<game::OpenURLCommand>(ButtonActionType::Hold)->url = "  https://example.org/game\r\n";
  Tap();
  const auto& opened = platform::UrlOpener::Of(Host()).Opened();
  // Exactly one entry: the press and the lift together open the address once.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://example.org/game");
}

TEST_F(ButtonCommandTest, SwitchCommandsSetTheCameraModeAndTheSteering) {
  auto* settings = engine::GameObject::Create("CameraSettings")->AddComponent<game::CameraSettings>();
  auto* input = engine::GameObject::Create("InputManager")->AddComponent<game::InputManager>();
  // The command is handed no settings object and has to find the one in the scene. State true
  // gives MoveX, and the tap flips it to FreezeX.
  MakeCommand<game::CameraTypeCommand>(ButtonActionType::Switch, true);
  Step();
  EXPECT_EQ(settings->moveType, game::CameraSettings::CameraMoveType::MoveX);
  Tap();
  EXPECT_EQ(settings->moveType, game::CameraSettings::CameraMoveType::FreezeX);

  auto* steering = MakeCommand<game::SteerinTypeCommand>(ButtonActionType::Switch, false);
  // Moved away from the camera button, which still sits at the origin, so that a finger at x = 2
  // reaches only this one.
  steering->GetTransform().SetPosition({2, 0, 0});
  Step();
  EXPECT_EQ(input->GetSteerType(), game::SteerType::Buttons);
  // Tap() would press the origin and flip the camera button, so a second finger is sent to x = 2
  // by hand.
  Press(1, 2, 0);
  Step();
  Release(1);
  Step();
  EXPECT_EQ(input->GetSteerType(), game::SteerType::Accelerometer);
}

// A switch command on a button whose action is no switch warns once and does nothing.
TEST_F(ButtonCommandTest, ASwitchCommandOnAHoldButtonWarns) {
  auto* command = MakeCommand<game::SwitchObjectCommand>(ButtonActionType::Hold);
  engine::GameObject* on = engine::GameObject::Create("on");
  command->stateOn = on;
  // Tapped twice to show that the warning is not repeated.
  Tap();
  Tap();
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(command->SwitchAction(), nullptr);
}

}  // namespace
