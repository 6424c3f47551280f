#pragma once

#include "engine/engine.hpp"
#include "src/run/flow/game_mode.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class ObjectSizeAdjuster;

// The best score of a game mode on a menu board, read when its board slides in: "-" while
// there is none, else in "N0".
class BestScore : public engine::Component {
 public:
  void Awake() override;
  void ShowPanel();

  GameMode gameMode = GameMode::OneWay;
  engine::Ref<engine::SpriteFont> font;
  engine::Ref<ObjectSizeAdjuster> adjust;
  int bestScore = 0;
};

}  // namespace game
