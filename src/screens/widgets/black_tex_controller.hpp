#pragma once

#include "engine/engine.hpp"

namespace engine {
class Sprite;
}

namespace game {

// The dimming overlay behind a board: fades in to a chosen opacity and out again by 0.05 per
// frame (not per second), so it works while the game is paused. Its direct children's sprites
// take its colour; a child without a sprite is left alone.
class BlackTexController : public engine::Component {
 public:
  static constexpr float kStep = 0.05f;

  // The scene's overlay; logs "BlackTexController not found!" at error level when there is none.
  static BlackTexController* Instance();

  void Awake() override;
  void Update() override;

  void ShowBlack() { ShowBlack(0.75f); }
  void ShowBlack(float alphaLevel);
  void HideBlack();
  [[nodiscard]] float ColorAlpha() const;
  void SetColorAlpha(float alpha);

  bool showBlack = false;
  bool hideBlack = false;
  float alphaLevel = 0.75f;

 private:
  static engine::Ref<BlackTexController> instance_;
  engine::Ref<engine::Sprite> sprite_;
};

}  // namespace game
