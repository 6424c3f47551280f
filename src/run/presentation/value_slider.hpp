#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_font.hpp"

namespace game {

class ButtonObserver;

// A drag slider of the developer tuning pop-up: while its handle is held, the handle follows
// the pointer's world x within [minPos, maxPos] of local x, and `value` is its place in 0..1.
//
// The handle's button starts and stops the drag; `valueText` shows the value. Equal bounds count
// as a place of 0 rather than a division by zero.
class ValueSlider final : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<ButtonObserver> button;
  engine::Ref<engine::SpriteFont> valueText;
  engine::Ref<engine::Transform> sliderTrans;
  float minPos = 0.0f;
  float maxPos = 1.0f;

  float value = 0.0f;
  engine::Vector3 targetPos;
  engine::Vector3 targetLocPos;

  // Subscribes the drag to the handle's button.
  void Awake() override;

  // Places the handle for `val` in [min, max] and shows `val` in the default number format.
  void SetStartValue(float val, float min, float max);
  // The handle's place mapped onto [min, max], shown with two decimals.
  float SliderValue(float min, float max);

  // The handle's button: a press restarts "FollowRoutine", a release stops it.
  void HandleTouchDown(engine::Collider* source);
  void HandleTouchUp(engine::Collider* source);

 private:
  engine::Routine FollowRoutine();
  void Show(const char* text, std::size_t length);
};

}  // namespace game
