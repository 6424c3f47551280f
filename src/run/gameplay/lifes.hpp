#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// The HUD's row of life icons: icon i is shown exactly when i < lives - 1, so the icons show the
// lives beyond the one being played. Immortal modes leave the row as it is.
class Lifes : public engine::Component {
 public:
  // The scene's row; logs "Lifes not found!" at error level when there is none.
  static Lifes* Instance();

  void Awake() override;
  void UpdateLifes(int amount);

  std::vector<engine::Ref<engine::GameObject>> elements;

 private:
  static engine::Ref<Lifes> instance_;
};

}  // namespace game
