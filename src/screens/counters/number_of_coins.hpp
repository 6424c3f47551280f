#pragma once

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class ObjectSizeAdjuster;

// The wallet's balance on a board label, in "N0", fitted by the label's size adjuster; it
// follows every change of the balance and is shown again when its board slides in.
class NumberOfCoins : public engine::Component {
 public:
  void Awake() override;
  void Start() override;

  void ShowPanel() { Show(); }
  void ChagnedNumberOfCoins() { Show(); }

  engine::Ref<engine::SpriteFont> text;
  engine::Ref<ObjectSizeAdjuster> adjust;

 private:
  void Show();
};

}  // namespace game
