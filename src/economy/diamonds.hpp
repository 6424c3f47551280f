#pragma once

#include "engine/engine.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Text;
}

namespace game {

// The diamond counter of the screens: it follows the saved diamonds and counts to each new
// amount over 0.5 s of real time (so also while the game is paused), with a short punch of scale.
// A change while the counter is hidden is counted when it shows again.
class Diamonds : public BaseObject {
 public:
  static constexpr float kCountSeconds = 0.5f;
  static constexpr float kPunchScale = 1.2f;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void AmountChanged(int value);
  [[nodiscard]] int Value() const { return value_; }
  // Writes a changed value into the label ("N0").
  void SetValue(int value);
  [[nodiscard]] int TargetValue() const { return targetValue_; }

 private:
  engine::Routine Count();

  engine::Ref<engine::Text> label_;
  int value_ = -1;
  int targetValue_ = 0;
  bool awake_ = false;
};

}  // namespace game
