/*
 * Plays the lane-block world through its controls, by touching the on-screen buttons or tilting
 * the device. Attach looks up the bike, the slider that carries its sideways offset, and the
 * buttons; the other methods work from those handles. Act measures the free distance in the lanes,
 * picks a target and passes the result to Steer and Shoot, which send input only when the wanted
 * state differs from the last one. Observe separately tracks which lane the bike is in.
 */
#include "app/lane_driver.hpp"

#include <algorithm>
#include <cmath>

#include "content/gui/lane_controls.hpp"
#include "content/gui/world_gui.hpp"
#include "content/world/lane_world_templates.hpp"
#include "engine/render/display.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace app {

namespace {
constexpr float kLookAhead = 70.0f;   // metres the player looks down a lane
constexpr float kSteerMargin = 0.4f;  // metres from the chosen lane's centre that count as there
constexpr float kTiltFull = 0.2f;     // g: full steering on the tilt
// The fingers on the controls (each the index of its control).
constexpr int kLeftFinger = 1;
// Each control has a finger of its own, so firing can go on while a steering button is pressed or
// released.
constexpr int kRightFinger = 2;
constexpr int kFireFinger = 3;
constexpr int kSwitchFinger = 4;
}  // namespace

void LaneDriver::Attach() {
  if (const game::PlayerCarsManager* cars = game::PlayerCarsManager::Instance()) {
    bike_ = cars->actualCar.vehicleBehaviour;
    if (const game::LaneVehicleContoller* driver = cars->actualCar.laneVehicleController.Get())
      if (driver->modelBody) slider_ = driver->modelBody->GetGameObject().GetComponent<engine::SliderJoint>();
  }
  // The rays of ClearAhead see these two layers only; whatever lies on other layers does not count
  // as being in the way.
  mask_ = game::LayerUtils::OnlyIncluding({game::Layers::EnemyCarLayer(), game::Layers::ObstacleLayer()});
  guiCamera_ = engine::Camera::FirstWithTag(content::kGuiCameraName);
  controls_[kLeftFinger] = engine::GameObject::Find(content::kSteerLeftName);
  controls_[kRightFinger] = engine::GameObject::Find(content::kSteerRightName);
  controls_[kFireFinger] = engine::GameObject::Find(content::kFireName);
  controls_[kSwitchFinger] = engine::GameObject::Find(content::kSteerTypeName);
}

// A release needs no button, so a finger can be lifted even after its control is gone. A press
// without the button or the GUI camera is dropped.
void LaneDriver::Touch(int finger, bool down) {
  engine::InputState& input = engine::Engine::Current().GetInput();
  if (!down) {
    input.ReleaseFinger(finger);
    return;
  }
  const engine::GameObject* button = controls_[static_cast<std::size_t>(finger)].Get();
  const engine::Camera* gui = guiCamera_.Get();
  if (!button || !gui) return;
  const engine::Vector3 screen = gui->WorldToScreenPoint(button->GetTransform().Position());
  input.PressFinger(finger, {screen.x, screen.y});
}

// Free metres ahead at a sideways offset from the bike's frame. A hit at 25 m gives 25, no hit
// gives the full kLookAhead, and a missing bike gives 0.
float LaneDriver::ClearAhead(float offset) const {
  const game::VehicleBehaviour* bike = bike_.Get();
  if (!bike) return 0.0f;
  const engine::Transform& frame = bike->GetTransform();
  const engine::Vector3 from = frame.Position() + frame.Right() * offset + engine::Vector3(0.0f, 0.4f, 0.0f);
  const auto hit =
      engine::Physics::Raycast(from, frame.Forward(), kLookAhead, mask_, engine::QueryTriggerInteraction::Ignore);
  return hit ? hit->distance : kLookAhead;
}

void LaneDriver::Steer(int direction) {
  if (direction == steering_) return;
  if (steer_ == SteerMode::Tilt) {
    // The device tilts about the axis the screen's orientation steers with.
    using engine::ScreenOrientation;
    const ScreenOrientation orientation = engine::Engine::Current().GetModule<engine::Display>().orientation;
    const bool portrait = orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    const bool flipped = orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::PortraitUpsideDown;
    // Steering right in portrait sets x to 0.2; in LandscapeLeft, which is flipped, it sets y to
    // -0.2.
    const float tilt = kTiltFull * static_cast<float>(direction) * (flipped ? -1.0f : 1.0f);
    engine::Engine::Current().GetInput().SetAcceleration(portrait ? engine::Vector3(tilt, 0.0f, -1.0f)
                                                                  : engine::Vector3(0.0f, tilt, -1.0f));
  } else {
    // The old button is let go before the other is pressed, so going from left to right does not
    // hold both.
    if (steering_ != 0) Touch(steering_ < 0 ? kLeftFinger : kRightFinger, false);
    if (direction != 0) Touch(direction < 0 ? kLeftFinger : kRightFinger, true);
  }
  steering_ = direction;
}

void LaneDriver::Shoot(bool shooting) {
  if (shooting == shooting_) return;
  shooting_ = shooting;
  // Marks the change for the current Act only, which clears it again at its start.
  firingChange_ = shooting ? 1 : -1;
  Touch(kFireFinger, shooting);
}

void LaneDriver::Act() {
  firingChange_ = 0;
  if (input_ == InputMode::Release || ++frames_ < 2) return;
  // The switch is pressed in one call and released in the next, then left alone, since another tap
  // would be another switch.
  if (steer_ == SteerMode::Tilt && switchTap_ < 2) {
    Touch(kSwitchFinger, switchTap_ == 0);
    ++switchTap_;
  }
  if (input_ == InputMode::Hold) {
    Shoot(true);
    return;
  }
  const engine::SliderJoint* slider = slider_.Get();
  if (!slider) return;
  const content::LaneBlockShape shape;
  const float width = shape.laneWidth * static_cast<float>(shape.lanes);
  const float offset = slider->Offset();
  // The bike keeps to the middle of its lane while that lane is clear, and otherwise heads for
  // the lane with the most room ahead.
  const auto centreOf = [&](int lane) { return -width * 0.5f + (static_cast<float>(lane) + 0.5f) * shape.laneWidth; };
  // With three lanes of 4 m the road is 12 m wide: offset 1 gives floor(7 / 4), lane 1, and offset
  // -7 gives -1, which is clamped to lane 0.
  const int lane = std::clamp(static_cast<int>(std::floor((offset + width * 0.5f) / shape.laneWidth)), 0, shape.lanes - 1);
  // Both rays count, because between two lanes the bike's own path can be blocked while the lane's
  // centre is free.
  const float here = std::min(ClearAhead(centreOf(lane)), ClearAhead(offset));
  float target = centreOf(lane);
  if (here < kLookAhead) {
    float best = here;
    for (int other = 0; other < shape.lanes; ++other) {
      const float clear = ClearAhead(centreOf(other));
      // Another lane has to offer over a metre more than the best so far, so near-equal lanes
      // cause no swerving: against 30 m, 30.5 is passed over and 50 is taken.
      if (clear > best + 1.0f) {
        best = clear;
        target = centreOf(other);
      }
    }
  }
  // Inside the margin the bike runs straight: 0.3 m from the target gives 0, and 1 m to its left
  // gives 1.
  Steer(target - offset > kSteerMargin ? 1 : (target - offset < -kSteerMargin ? -1 : 0));
  Shoot(here < kLookAhead);
}

// Reports a lane change for one call: going from lane 1 to 2 sets changedFrom_ to 1, and the next
// call resets it to -1. The first lane seen is no change.
void LaneDriver::Observe() {
  changedFrom_ = -1;
  const engine::SliderJoint* slider = slider_.Get();
  if (!slider) return;
  const content::LaneBlockShape shape;
  const float width = shape.laneWidth * static_cast<float>(shape.lanes);
  // The same lane formula as in Act; the two have to stay alike.
  const int lane = std::clamp(static_cast<int>(std::floor((slider->Offset() + width * 0.5f) / shape.laneWidth)), 0,
                              shape.lanes - 1);
  if (lane_ >= 0 && lane != lane_) changedFrom_ = lane_;
  lane_ = lane;
}

}  // namespace app
