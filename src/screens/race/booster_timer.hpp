#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

// The countdown ring of one boost on the board HUD: it counts the boost's duration down on game
// time, hides its segments one by one from the first and shows the whole seconds left (rounded
// up); when the time is up it ends the boost through the timers controller.
class BoosterTimer : public engine::Component {
 public:
  void StartTimer();
  void StopTimer();
  [[nodiscard]] bool IsActive() const { return isActive; }

  UpgradesController::UpgradeType type = UpgradesController::UpgradeType::CoinMagnet;
  std::vector<engine::Ref<engine::GameObject>> elements;
  engine::Ref<engine::SpriteFont> timer;
  bool isActive = false;
  float step = 1.0f;

 private:
  engine::Routine Timer();
  void ShowPassed(float passed, float duration);
};

}  // namespace game
