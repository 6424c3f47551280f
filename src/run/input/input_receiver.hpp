#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace game {

// The one input of a run: the in-run touch area held or released (the space key does the same).
// `InputOn` keeps the state; `OnInputChange` announces every press (true) and release (false),
// unfiltered: a release without a press is announced too.
//
// The touch area calls `TouchDown` and `TouchUp`, directly or as the messages of those names.
// `InputOn` is cleared when the receiver goes away, so a press held across a scene change does
// not hold the throttle in the next run.
class InputReceiver : public engine::Component {
 public:
  static inline engine::Event<bool> OnInputChange{"InputReceiver.OnInputChange"};

  // Tuning values, changed only by the developer tuning panel.
  float sensitivity = 4.0f;
  float tolerance = 0.05f;
  bool accelerate = false;
  bool brake = false;
  float steerInput = 0.0f;
  float throttleInput = 0.0f;

  static InputReceiver* Instance();
  [[nodiscard]] static bool InputOn() { return inputOn_; }

  [[nodiscard]] float ThrottleInput() const { return throttleInput; }
  [[nodiscard]] float Sensitivity() const { return sensitivity; }
  void SetSensitivity(float value) { sensitivity = value; }
  [[nodiscard]] float Tolerance() const { return tolerance; }
  void SetTolerance(float value) { tolerance = value; }

  void TouchDown();
  void TouchUp();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline bool inputOn_ = false;
  static inline engine::Ref<InputReceiver> instance_;
};

}  // namespace game
