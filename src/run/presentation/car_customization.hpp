#pragma once

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "src/run/presentation/value_slider.hpp"

namespace game {

class ButtonObserver;

// The developer pop-up that tunes the touch input's sensitivity and tolerance with two sliders
// (0..10 and 0..0.5), kept under "Sensitivity" and "Tolerance". Opening it pauses the game;
// closing stores both values and gives back the time scale it found, so it neither ends a pause
// nor drops a boost. The sliders' values flow into the input every frame.
class CarCustomization final : public engine::Component {
 public:
  static constexpr const char* kSensitivityKey = "Sensitivity";
  static constexpr const char* kToleranceKey = "Tolerance";

  engine::Ref<ButtonObserver> openButton;
  engine::Ref<engine::GameObject> elements;
  engine::Ref<ValueSlider> sensitivitySlider;
  engine::Ref<ValueSlider> toleranceSlider;

  float sensitivity = 0.0f;
  float tolerance = 0.0f;
  bool ready = false;
  bool isOn = false;

  // Reads both stored values, −1 when absent, and subscribes to the open/close button.
  void Awake() override;
  void Start() override { StartCustomizer(); }
  void Update() override;

  void StartCustomizer();
  // The open/close button: opens or closes the pop-up.
  void HandleTouchDown(engine::Collider* source);

 private:
  float timeScaleFound_ = 1.0f;
};

}  // namespace game
