#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "src/foundation/socore/variables.hpp"

namespace game::SOCore::UI {

// A label that shows prefix + (offset + variable × multiplier), following the variable and
// optionally counting up to each new number on unscaled frame time (so a count finishes while
// the game is slowed or stopped). A display without a label or a variable logs one error and
// shows nothing; one without a multiplier counts it as 1. Numbers past the int range stop at its
// ends.
class IntDisplay final : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  IntVariable* variable = nullptr;
  bool animate = false;
  float animationSpeed = 1.0f;  // count progress per second of unscaled time
  std::string prefix;
  int offset = 0;
  IntVariable* multiplier = nullptr;
  bool autoUpdate = true;

  void Awake() override;
  void OnDestroy() override;

  // Refreshes the label from the variable; the argument is ignored.
  void UpdateDisplay(int value);
  // Shows prefix + (variable + offset), without the multiplier, and records it as shown.
  void ClearDisplay();

 private:
  [[nodiscard]] bool Ready();
  [[nodiscard]] int FinalNumber() const;
  void Show(int number);
  engine::Routine Count();

  int lastValue_ = 0;
  bool reported_ = false;
};

}  // namespace game::SOCore::UI
