#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"
#include "engine/render/sprite.hpp"
#include "src/touchui/button.hpp"

namespace game {

// Shows a value from 0 to 1 as a row of sprite segments, the first ValueInt of them shown.
// Without segments it builds `elementCount` of them from its template (the first renderer on
// it or below; template-built so it can be copied), the template counting as one, and spreads
// them over `bounds` along x.
class ElementsBar : public engine::Component {
 public:
  enum class BarOrientation { LeftToRight = 0, RightToLeft = 1 };

  BarOrientation orientation = BarOrientation::LeftToRight;
  int elementCount = 0;
  engine::Bounds bounds;  // relative to the bar's position
  std::vector<engine::Ref<engine::Sprite>> elements;
  bool updateDuringEdit = false;  // editor option; no effect
  engine::Event<float> ValueChange{"ElementsBar.ValueChange"};

  [[nodiscard]] float Value() const { return val_; }
  void SetValue(float value);
  // val x segments, to the nearest integer (halves to even).
  [[nodiscard]] int ValueInt() const;
  void SetValueInt(int value);
  void MatchBarVisuals();
  void MatchElementCount();
  void SetElementPlacement();
  [[nodiscard]] int GetAxis() const { return static_cast<int>(orientation) > 1 ? 1 : 0; }
  [[nodiscard]] int GetDirection() const { return orientation == BarOrientation::RightToLeft ? -1 : 1; }
  void OnValueChange() { ValueChange.Raise(val_); }

  void Start() override;

 private:
  float val_ = 0.0f;
};

// Steps an ElementsBar by one segment while one of its two buttons (Hold kind) is held: at
// once, then after 0.45 s, 0.225 s, 0.1125 s and every 0.1 s of real time.
class ElementsBarSlider : public engine::Component {
 public:
  bool debug = false;
  engine::Ref<ElementsBar> bar;
  std::vector<engine::Ref<Button>> buttons;  // [0] increases, [1] decreases
  int valueChange = 0;
  bool isPressed = false;
  float valueChangeIntervalMax = 0.9f;  // seconds of real time
  float valueChangeIntervalMin = 0.1f;
  float valueChangeIntervalCurrent = 1.0f;
  float startTime = 0.0f;

  void HandleButtonPressedIncrease(Button&) { Press(1); }
  void HandleButtonPressedDecrease(Button&) { Press(-1); }
  void HandleButtonReleased(Button&) { isPressed = false; }
  void ResetValueChangeInterval();

  void Start() override;
  void Update() override;

 private:
  void Press(int change);
};

}  // namespace game
