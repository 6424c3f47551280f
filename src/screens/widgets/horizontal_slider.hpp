#pragma once

#include "engine/engine.hpp"

namespace engine {
class Camera;
class SpriteFont;
}  // namespace engine

namespace game {

class ButtonObserver;

// A 0..1 slider with a whole-percentage label (the free-ride traffic setting): pressing its touch
// area lets the knob follow the pointer between the two track ends. Writing `Value` places the
// knob without clamping; the next drag clamps it back.
class HorizontalSlider : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  [[nodiscard]] float Value() const { return sliderValue; }
  void SetValue(float value);

  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<ButtonObserver> touchArea;
  engine::Ref<engine::Transform> indicator;
  engine::Ref<engine::Transform> edgeLeft;
  engine::Ref<engine::Transform> edgeRight;
  engine::Ref<engine::SpriteFont> textValue;
  engine::Ref<engine::Transform> objectToScale;
  float minScale = 1.0f;
  float maxScale = 1.0f;
  bool moveSlider = false;
  engine::Vector3 targetScale = engine::Vector3::One();
  float sliderValue = 0.0f;

 private:
  // The label and the scaled object follow the value.
  void ShowValue();
};

}  // namespace game
