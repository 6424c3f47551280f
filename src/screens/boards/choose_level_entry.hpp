#pragma once

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

// One level of the level chooser: its number, and its stored score once it is unlocked. A
// locked level shows its green box and its free-unlock sign.
class ChooseLevelEntry : public engine::Component {
 public:
  // The entry's place in the chooser, from 0: it plays level `counter + 1`.
  void Init(int counter);
  // Shows the entry unlocked when `isUnlock1`; otherwise nothing changes, so an entry once
  // shown unlocked stays so.
  void Show(bool isUnlock1);

  engine::Ref<engine::GameObject> greenBox;
  engine::Ref<engine::GameObject> unlockforfree;
  engine::Ref<engine::SpriteFont> numberFont;
  engine::Ref<engine::SpriteFont> scoreFont;
  int number = 0;
  bool isUnlock = false;
};

}  // namespace game
