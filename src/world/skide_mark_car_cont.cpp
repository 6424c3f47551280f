/*
 * Draws tyre marks and reports wheel smoke for acceleration and for hard steering. Throttle input
 * opens a timed acceleration window; FixedUpdate fades the marks over it and handles a separate
 * steering window, and both end in DrawPass, which adds to the SkidMarkBuilder. Each wheel set has
 * a list of strip indexes in which -1 stands for no strip yet, and the Ended methods reset the
 * lists once marks stop. WheelsSmog only keeps the latest intensity for front and rear.
 */
#include "src/world/skide_mark_car_cont.hpp"

#include <cmath>

#include "engine/physics/physics.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/foundation/util/layer_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/model_behaviour.hpp"
#include "src/world/quality_set.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

namespace {

constexpr float kKmhPerMph = 1.6f;
constexpr float kBoostSpeedLimit = 200.0f;  // mph
constexpr float kSteerSpeed = 50.0f;        // mph
constexpr float kHardSteer = 0.8f;
constexpr float kSmoke = 50.0f;
constexpr float kProbeLength = 100.0f;
constexpr float kMarkLift = 0.1f;

const VehicleModel* ModelOf(const engine::GameObject& object) {
  if (const auto* model = object.GetComponent<VehicleModel>()) return model;
  return object.GetComponentInParent<VehicleModel>();
}

}  // namespace

// Empty without a gameplay state or a player car, which callers treat as failing their speed test.
// A Speed() of 160 gives 100 mph.
std::optional<float> SkideMarkCarCont::SpeedMph() {
  const GameplayState* state = GameplayState::Instance();
  const VehicleBehaviour* car = state ? state->playerCar.Get() : nullptr;
  if (!car) return std::nullopt;
  return car->Speed() / kKmhPerMph;
}

void SkideMarkCarCont::Start() {
  // At Low the component removes itself before it subscribes to any input, and the mark builder it
  // finds goes with it.
  if (QualitySet::DevicePerformance == PerformanceType::Low) {
    if (auto* builder = engine::FindObjectOfType<engine::SkidMarkBuilder>()) engine::Destroy(builder);
    engine::Destroy(this);
    return;
  }
  if (!SkideMarksOn) {
    engine::Destroy(this);
    return;
  }
  builder_ = engine::FindObjectOfType<engine::SkidMarkBuilder>();
  // The model's wheels replace the lists set on the component; without a model those lists stay.
  if (const VehicleModel* model = ModelOf(GetGameObject())) {
    wheelsFront = model->frontWheelsTransform;
    wheelsRear = model->backWheelsTransform;
  }
  // Sized only now that the wheel lists are final, because DrawPass draws nothing for a slot
  // beyond the end of its index list.
  indexWheelsFront.assign(wheelsFront.size(), -1);
  indexWheelsRear.assign(wheelsRear.size(), -1);
  if (InputManager* input = InputManager::Instance())
    input->ActionInputRegistered.Add(this, &SkideMarkCarCont::HandleActionInputRegistered);
}

void SkideMarkCarCont::HandleActionInputRegistered(InputAction input, float value) {
  if (input != InputAction::Throttle) return;
  if (value > 0.0f) {
    ShowSkideMarksAceleration();
  } else {
    allowDrawMarksAcceleration = false;
  }
}

void SkideMarkCarCont::ShowSkideMarksAceleration() {
  const std::optional<float> mph = SpeedMph();
  // At 200 mph or more no new window opens, though one already running goes on. The negated
  // comparison also turns away a speed that is not a number.
  if (!mph || !(*mph < kBoostSpeedLimit)) return;  // no player car: no speed to pass the test
  allowDrawMarksAcceleration = true;
  // Each accepted throttle input restarts the window, so the marks return to full intensity.
  startTimeDrawSkideMarkAcceleration = engine::Time::GameTime();
}

void SkideMarkCarCont::FixedUpdate() {
  if (!SkideMarksOn) return;
  const float now = engine::Time::GameTime();
  WheelsSmog* smog = WheelsSmog::ins.Get();
  float smoke = 0.0f;
  const float boostAge = now - startTimeDrawSkideMarkAcceleration;
  if (allowDrawMarksAcceleration && boostAge < durationSkideMarkAcceleration) {
    // Fades linearly: with a duration of 2 s, an age of 0.5 s draws at 1 - 0.25 = 0.75.
    DrawSkideMarks(1.0f - boostAge / durationSkideMarkAcceleration);
    StartedDrawSkideMarksRear();
    smoke = kSmoke;
  } else {
    EndedDrawSkideMarkRear();
  }
  // Sent on every step, zero included, so the smoke value falls back once the window has ended.
  if (SmogWheelsOn && smog) smog->EmitSmog(smoke, transmission);

  const InputManager* input = InputManager::Instance();
  const float steer = input ? input->SteerHelper() : 0.0f;
  if (steer > kHardSteer || steer < -kHardSteer) {
    const float steerAge = now - startTimeDrawSkideMarkSteer;
    const std::optional<float> mph = SpeedMph();
    // Holding the steer hard for longer than the duration draws no further marks until it eases
    // and restarts the clock.
    if (steerAge < durationSkideMarkSteer && mph && *mph > kSteerSpeed) {
      DrawSkideMarksFront(1.0f - steerAge / durationSkideMarkSteer, widthSteerMarks);
      StartedDrawSkideMarksSteer();
      if (SmogWheelsOn && smog) smog->EmitSmog(kSmoke, Transmission::Front);
    }
  } else {
    if (SmogWheelsOn && smog) smog->EmitSmog(0.0f, Transmission::Front);
    // While the steer is mild the start time follows the clock, so the steering age counts from
    // the last step before it became hard.
    startTimeDrawSkideMarkSteer = now;
    EndedDrawSkideMarkSteer();
  }
}

void SkideMarkCarCont::DrawSkideMarks(float intensity) {
  if (transmission == Transmission::Front || transmission == Transmission::Both)
    DrawSkideMarksFront(intensity, widthAccelerationMarks);
  if (transmission == Transmission::Rear || transmission == Transmission::Both)
    DrawSkideMarksRear(intensity, widthAccelerationMarks);
}

void SkideMarkCarCont::DrawSkideMarksFront(float intensity, float widthMarks) {
  // Steering marks and front-wheel acceleration marks share this index list, so one can continue
  // the strips of the other.
  DrawPass(wheelsFront, indexWheelsFront, intensity, widthMarks);
}

void SkideMarkCarCont::DrawSkideMarksRear(float intensity, float widthMarks) {
  DrawPass(wheelsRear, indexWheelsRear, intensity, widthMarks);
}

void SkideMarkCarCont::DrawPass(std::vector<engine::Ref<engine::Transform>>& wheels, std::vector<int>& indexes,
                                float intensity, float width) {
  engine::SkidMarkBuilder* builder = builder_.Get();
  if (!builder) return;
  // The width is a setting of the builder shared by all passes, so each pass sets its own before
  // adding marks.
  builder->markWidth = width;
  counter = 0;
  // The car's own layer is left out so that the probe meets the road and not the car around the
  // wheel.
  const int mask = LayerUtils::EverythingBut({Layers::CarLayer()});
  for (const engine::Ref<engine::Transform>& wheel : wheels) {
    if (!wheel) continue;
    const auto hit = engine::Physics::Raycast(wheel->Position(), engine::Vector3::Down(), kProbeLength, mask,
                                              engine::QueryTriggerInteraction::Ignore);
    isHit = hit.has_value();
    if (!isHit) continue;
    // The slot is the pass's hit count: after a missed probe the next wheel continues that strip.
    const auto slot = static_cast<std::size_t>(counter);
    if (slot < indexes.size()) {
      // The mark lies 0.1 above the hit point, clear of the surface, and one unit ahead along the
      // object's forward axis.
      const engine::Vector3 at = hit->point + engine::Vector3(0.0f, kMarkLift, 0.0f) + GetTransform().Forward();
      // The returned index is stored and handed back on the next step, which joins the new mark to
      // the same strip.
      indexes[slot] = builder->AddSkidMark(at, engine::Vector3::Up(), intensity, indexes[slot]);
    }
    // The shadow keeps its x and z and takes only the road height; with several hits the last one
    // decides.
    if (engine::Transform* under = shadow.Get())
      under->SetPosition({under->Position().x, hit->point.y + kMarkLift, under->Position().z});
    ++counter;
    // With isMotor set, the first wheel that meets the ground ends the pass, leaving a single
    // strip per wheel set.
    if (isMotor) break;
  }
}

void SkideMarkCarCont::EndedDrawSkideMarkRear() {
  // FixedUpdate calls this on every step without acceleration marks; the flag limits the reset to
  // the first one.
  if (!isStartedDrawSkideMarkRear) return;
  isStartedDrawSkideMarkRear = false;
  // Forgetting the strips keeps the next marks from being joined to the old ones across the gap.
  indexWheelsRear.assign(indexWheelsRear.size(), -1);
}

void SkideMarkCarCont::EndedDrawSkideMarkSteer() {
  if (!isStartedDrawSkideMarkSteer) return;
  isStartedDrawSkideMarkSteer = false;
  indexWheelsFront.assign(indexWheelsFront.size(), -1);
}

void WheelsSmog::EmitSmog(float intensity, SkideMarkCarCont::Transmission wheels) {
  using Transmission = SkideMarkCarCont::Transmission;
  // The two tests exclude rather than match, so Both sets front and rear alike.
  if (wheels != Transmission::Rear) intensityFront = intensity;
  if (wheels != Transmission::Front) intensityRear = intensity;
  if (intensity > 0.0f && !noSmokeReported_) {
    engine::Debug::Log("WheelsSmog: wheel smoke is not drawn");
    noSmokeReported_ = true;
  }
}

void WheelsSmog::Start() {
  if (const VehicleModel* model = ModelOf(GetGameObject())) {
    wheelsFront = model->frontWheelsTransform;
    wheelsRear = model->backWheelsTransform;
  }
}

}  // namespace game
