/*
 * Once per frame the steering is polled from its source and stored for later readers. Controls
 * reach the manager through a registry array indexed by their action, and the steering path
 * searches it only while it holds no live control. The run's lock event sets a flag that is tested
 * before either source.
 */
#include "src/world/input_manager.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/world/input_controll.hpp"

namespace game {

namespace {
constexpr float kTiltGain = 36.0f;
}

engine::Ref<InputManager> InputManager::instance_;

InputManager* InputManager::Instance() { return CachedInstance(instance_); }

void InputManager::Awake() {
  if (GameplayState* state = GameplayState::Instance())
    state->SteerStateChange.Add(this, [this](bool locked) { lockSteer = locked; });
}

void InputManager::Update() {
  steerHelper_ = SteeringValue();
  jumpInput_ = 0.0f;
}

void InputManager::RegisterControll(InputControll* controll) {
  if (!controll) return;
  const auto slot = static_cast<std::size_t>(controll->inputAction);
  // A negative action converts to a huge unsigned index, so this one comparison rejects it as well
  // as values past the end.
  if (slot < inputControlls_.size()) inputControlls_[slot] = controll;
}

InputControll* InputManager::RegisteredControll(InputAction action) const {
  const auto slot = static_cast<std::size_t>(action);
  return slot < inputControlls_.size() ? inputControlls_[slot].Get() : nullptr;
}

float InputManager::AccelerometerSteer(engine::Vector3 acceleration, engine::ScreenOrientation orientation) {
  using engine::ScreenOrientation;
  // Orientations half a turn apart read the same axis in opposite directions, so the two of each
  // pair get opposite signs.
  const float sign = orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::PortraitUpsideDown
                         ? -1.0f
                         : 1.0f;
  const bool portrait = orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
  const float a = sign * (portrait ? acceleration.x : acceleration.y);
  // Squaring softens small tilts and the sign restores their direction: 0.1 gives 0.36, -0.1 gives
  // -0.36, and from 1/6 upward the result stays at 1.
  return engine::Mathf::Clamp(a * a * engine::Mathf::Sign(a) * kTiltGain, -1.0f, 1.0f);
}

float InputManager::SteeringValue() {
  if (lockSteer) return 0.0f;
  if (steerType_ != SteerType::Accelerometer) {
    // Cached on first use; looked up again only once the cached control is gone.
    if (!steerControll_) steerControll_ = RegisteredControll(InputAction::Steer);
    const InputControll* steer = steerControll_.Get();
    // This runs every frame, so the flag keeps the warning from repeating.
    if (!steer && !noSteerReported_) {
      engine::Debug::LogWarning("InputManager: no steering control is registered; the steering is 0");
      noSteerReported_ = true;
    }
    return steer ? steer->Value() : 0.0f;
  }
  const auto& display = engine::Engine::Current().GetModule<engine::Display>();
  return AccelerometerSteer(engine::Input::Acceleration(), display.orientation);
}

}  // namespace game
