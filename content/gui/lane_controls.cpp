/*
 * Places the driving buttons on the GUI rig and connects them to the steering control and the gun.
 * Steering and firing go through down and up handlers, while jump, throttle and the steering type
 * are left to components added to the buttons. The rig is built first, since the buttons are
 * pinned to the view of its camera.
 */
#include "content/gui/lane_controls.hpp"

#include "content/gui/world_gui.hpp"
#include "engine/engine.hpp"
#include "src/touchui/button.hpp"
#include "src/touchui/button_command.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/input_controll.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using Placement = game::CorneredElement::ScreenPlacement;

constexpr float kButtonSize = 1.4f;
constexpr float kGap = 0.3f;

// The dereference relies on BuildGuiButton adding a Button to each object it returns.
game::Button& Held(const char* name, Placement placement, Vector2 margin) {
  return *BuildGuiButton(name, game::ButtonActionType::Hold, kButtonSize, placement, margin)->GetComponent<game::Button>();
}

}  // namespace

void BuildLaneControls(game::ButtonSteer& steer, game::BulletManager& gun) {
  BuildGuiRig();
  // Steering at the two bottom corners, the other buttons stacked above them.
  const float above = kGap + kButtonSize + kGap;

  game::Button& left = Held(kSteerLeftName, Placement::BottomLeft, {kGap, kGap});
  game::Button& right = Held(kSteerRightName, Placement::BottomRight, {kGap, kGap});
  // The handlers keep a reference to the steering control, which must outlive their use. Each
  // event sets an absolute target, so the latest one counts: pressing right while left is held
  // gives 1.
  left.ButtonDown.Add(&steer, [&steer](game::Button&) { steer.SetValue(-1); });
  left.ButtonUp.Add(&steer, [&steer](game::Button&) { steer.SetValue(0); });
  right.ButtonDown.Add(&steer, [&steer](game::Button&) { steer.SetValue(1); });
  right.ButtonUp.Add(&steer, [&steer](game::Button&) { steer.SetValue(0); });

  // The offset works out as 0.3 + 1.4 + 0.3 = 2.0, which clears the steering button in the same
  // corner.
  game::Button& fire = Held(kFireName, Placement::BottomRight, {kGap, above});
  fire.ButtonDown.Add(&gun, [&gun](game::Button&) { gun.StartShooting(); });
  fire.ButtonUp.Add(&gun, [&gun](game::Button&) { gun.StopShooting(); });

  game::Button& jump = Held(kJumpName, Placement::BottomLeft, {kGap, above});
  jump.GetGameObject().AddComponent<game::JumpControll>()->jumpButton = &jump;
  game::Button& throttle = Held(kThrottleName, Placement::BottomRight, {kGap, 2.0f * above});
  // The field is called jumpButton in this component too, but here it holds the throttle button.
  throttle.GetGameObject().AddComponent<game::ThrottleControll>()->jumpButton = &throttle;

  // Slightly smaller than the held buttons: 1.4 * 0.8 = 1.12.
  GameObject* steerType = BuildGuiButton(kSteerTypeName, game::ButtonActionType::Switch, kButtonSize * 0.8f,
                                         Placement::TopLeft, {kGap, kGap});
  steerType->AddComponent<game::SteerinTypeCommand>();
}

}  // namespace content
