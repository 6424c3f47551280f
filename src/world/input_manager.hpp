#pragma once

#include <array>
#include <cstdint>

#include "engine/engine.hpp"
#include "engine/render/display.hpp"

namespace game {

class InputControll;

enum class InputAction : std::int32_t { Throttle = 0, Jump = 1, Steer = 2, Fire = 3, Fire2 = 4, FireStop = 5 };
enum class SteerType : std::int32_t { Buttons = 0, Accelerometer = 1 };

// The lane-block world's driving input. Every frame it turns the player's steering into one value
// in [-1, 1], `SteerHelper`: the on-screen Steer control's value, or the device's tilt when the
// steering type is the accelerometer; 0 while the run has locked the steering. It also relays
// input actions (a full-throttle request) to its subscribers.
//
// The Steer and Jump controls are looked up in the registry on first use and cached; a cached
// control that has been destroyed is looked up again. With no Steer control the value is 0.
class InputManager : public engine::Component {
 public:
  static constexpr int kActionCount = 6;

  // The cached manager, else a scene search; only a found manager is cached.
  static InputManager* Instance();

  void Awake() override;
  void Update() override;

  // Ignores a missing control; the last one registered for an action replaces the one before.
  void RegisterControll(InputControll* controll);
  [[nodiscard]] InputControll* RegisteredControll(InputAction action) const;

  [[nodiscard]] float SteerHelper() const { return steerHelper_; }
  [[nodiscard]] float SteerInput() const { return steerInput_; }
  [[nodiscard]] float JumpInput() const { return jumpInput_; }
  [[nodiscard]] game::SteerType GetSteerType() const { return steerType_; }
  void SetSteerType(game::SteerType type) { steerType_ = type; }

  void OnActionInputRegistered(InputAction inputAction, float value) { ActionInputRegistered.Raise(inputAction, value); }
  void OnSteerInputRegistered(float steerValue) { SteerInputRegistered.Raise(steerValue); }

  // The tilt steering: clamp(a^2 x sign(a) x 36, -1, 1), a read on the orientation's axis.
  [[nodiscard]] static float AccelerometerSteer(engine::Vector3 acceleration, engine::ScreenOrientation orientation);

  bool lockSteer = false;
  engine::Event<float> SteerInputRegistered{"InputManager.SteerInputRegistered"};
  engine::Event<InputAction, float> ActionInputRegistered{"InputManager.ActionInputRegistered"};

 private:
  [[nodiscard]] float SteeringValue();

  static engine::Ref<InputManager> instance_;
  std::array<engine::Ref<InputControll>, kActionCount> inputControlls_{};
  engine::Ref<InputControll> steerControll_;
  engine::Ref<InputControll> jumpControll_;
  float steerHelper_ = 0.0f;
  float steerInput_ = 0.0f;
  float jumpInput_ = 0.0f;
  game::SteerType steerType_ = game::SteerType::Buttons;
  bool noSteerReported_ = false;
};

}  // namespace game
