/*
 * Presses the on-screen controls with simulated fingers and checks what reaches the steering, the
 * gun, the jump and the throttle. Press finds a control by name and turns its position into a
 * screen point through the GUI camera. A finger takes effect in a following step, so each test
 * steps between touching a control and reading the result. Buttons and tilt are two separate
 * steering sources, and the steering type decides which one SteerHelper returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/gui/lane_controls.hpp"
#include "content/gui/world_gui.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/input_controll.hpp"
#include "src/world/input_manager.hpp"
#include "world/lane_world_fixture.hpp"

namespace {

using game::InputAction;
using game::InputManager;
using game::SteerType;

// The lane world's on-screen controls, pressed as a finger would through the touch feeder.
class LaneControlsTest : public world_testing::LaneWorldFixture {
 protected:
  void SetUp() override {
    Start();
    Step(1);  // the controls have taken their places on the screen
    input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    steer = engine::FindObjectOfType<game::ButtonSteer>();
    ASSERT_NE(steer, nullptr);
    shots = game::BulletManager::Instance()->Fired.Subscribe([this](game::BulletScript&) { ++fired; });
  }

  // Puts finger `finger` down at the centre of the control named `name`, or lifts it.
  void Press(int finger, const char* name) {
    const engine::GameObject* control = engine::GameObject::Find(name);
    const engine::Camera* gui = engine::Camera::FirstWithTag(content::kGuiCameraName);
    ASSERT_TRUE(control && gui) << name;
    const engine::Vector3 at = gui->WorldToScreenPoint(control->GetTransform().Position());
    Host().GetInput().PressFinger(finger, {at.x, at.y});
  }
  void Lift(int finger) { Host().GetInput().ReleaseFinger(finger); }
  // Down and up each get a step of their own, so the control sees both halves of the tap.
  void Tap(int finger, const char* name) {
    Press(finger, name);
    Step(1);
    Lift(finger);
    Step(1);
  }
  [[nodiscard]] float Held(InputAction action) const {
    const game::InputControll* control = input->RegisteredControll(action);
    // The -1 sets a control that is not registered apart from one that is merely released and
    // reads 0.
    return control ? control->Value() : -1.0f;
  }

  InputManager* input = nullptr;
  game::ButtonSteer* steer = nullptr;
  engine::Subscription shots;
  int fired = 0;
};

TEST_F(LaneControlsTest, SteeringButtonsSetTheTargetWhileHeldAndTheManagerReadsTheEasedValue) {
  struct Case {
    const char* button;
    int target;
  };
  for (const Case& each : {Case{content::kSteerLeftName, -1}, Case{content::kSteerRightName, 1}}) {
    Press(1, each.button);
    Step(30);
    EXPECT_EQ(steer->targetValue, each.target) << each.button;
    // Multiplying by the target folds both directions into one check: -0.95 times -1 passes just
    // as 0.95 times 1 does. The 30 steps give the eased value time to build up.
    EXPECT_GT(input->SteerHelper() * static_cast<float>(each.target), 0.9f) << each.button;
    Lift(1);
    Step(1);
    EXPECT_EQ(steer->targetValue, 0) << each.button;
    // The target falls to 0 within one step of the release, but the eased value needs longer to
    // die away.
    Step(120);
    EXPECT_LT(std::abs(input->SteerHelper()), 0.01f) << each.button;
  }
}

TEST_F(LaneControlsTest, FireHoldsTheGunAndJumpAndThrottleHoldOneWhileDown) {
  Press(3, content::kFireName);
  Step(60);  // one second at 0.15 s between shots
  // One second holds six full intervals of 0.15 s, so at least six shots are due.
  EXPECT_GE(fired, 6);
  Lift(3);
  Step(1);
  const int atRelease = fired;
  Step(60);
  EXPECT_EQ(fired, atRelease);

  for (const auto& [name, action] : {std::pair{content::kJumpName, InputAction::Jump},
                                    std::pair{content::kThrottleName, InputAction::Throttle}}) {
    EXPECT_EQ(Held(action), 0.0f) << name;
    Press(2, name);
    Step(1);
    EXPECT_EQ(Held(action), 1.0f) << name;
    Lift(2);
    Step(1);
    EXPECT_EQ(Held(action), 0.0f) << name;
  }
  EXPECT_EQ(input->JumpInput(), 0.0f);  // nothing reads the jump control
}

TEST_F(LaneControlsTest, TheSteeringTypeSwitchHandsTheSteeringToTheTiltAndBack) {
  Host().GetInput().SetAcceleration({0.2f, 0.0f, -1.0f});  // portrait, tilted right past full
  Step(1);
  EXPECT_EQ(input->GetSteerType(), SteerType::Buttons);
  // The tilt is already at full strength here, yet the reading stays 0 because the buttons are
  // still the active source.
  EXPECT_EQ(input->SteerHelper(), 0.0f);

  Tap(4, content::kSteerTypeName);
  EXPECT_EQ(input->GetSteerType(), SteerType::Accelerometer);
  Step(1);
  EXPECT_EQ(input->SteerHelper(), 1.0f);
  // The steering is 36 times the squared tilt with the tilt's sign, limited to 1. A tilt of 1/12
  // to the left gives 36 / 144 = 0.25, so -0.25; the earlier 0.2 would give 1.44 and was cut to 1.
  Host().GetInput().SetAcceleration({-1.0f / 12.0f, 0.0f, -1.0f});
  Step(1);
  EXPECT_NEAR(input->SteerHelper(), -0.25f, 1e-5f);
  // The steering buttons are not read while the tilt steers.
  Press(1, content::kSteerRightName);
  // Thirty steps are enough for a held button to pass 0.9 when the buttons steer, so an unchanged
  // -0.25 shows that it is ignored.
  Step(30);
  EXPECT_NEAR(input->SteerHelper(), -0.25f, 1e-5f);
  Lift(1);
  Step(1);

  Tap(4, content::kSteerTypeName);
  EXPECT_EQ(input->GetSteerType(), SteerType::Buttons);
}

}  // namespace
