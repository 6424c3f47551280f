#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"

namespace game {

// A drag slider of the developer tuning pop-up: while its handle is held, the handle follows
// the pointer's world x within [minPos, maxPos] of local x, and `value` is its place in 0..1.
//
// The shown text is recorded in `valueText` (the sprite-font label it stands for is not part of
// this build). Equal bounds count as a place of 0 rather than a division by zero.
class ValueSlider final : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  std::string valueText;
  engine::Ref<engine::Transform> sliderTrans;
  float minPos = 0.0f;
  float maxPos = 1.0f;

  float value = 0.0f;
  engine::Vector3 targetPos;
  engine::Vector3 targetLocPos;

  // Places the handle for `val` in [min, max] and shows `val` in the default number format.
  void SetStartValue(float val, float min, float max);
  // The handle's place mapped onto [min, max], shown with two decimals.
  float SliderValue(float min, float max);

  // The handle's button: a press restarts "FollowRoutine", a release stops it.
  void HandleTouchDown(engine::Collider* source);
  void HandleTouchUp(engine::Collider* source);

 private:
  engine::Routine FollowRoutine();
};

}  // namespace game
