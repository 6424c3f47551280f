#pragma once

#include "engine/engine.hpp"

namespace engine {
class Text;
}

namespace game {

// One tile of the garage's character list: a highlighter on the selected character, a padlock
// unless the character is owned or on trial, and its diamond price.
class CharacterButton : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Bound to the tile's button: selects this character.
  void Clicked();
  void UnlockStateChanged(bool unlocked);
  void CharacterChanged(int selected);

  engine::Ref<engine::GameObject> highlighter;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::Text> price;
  int id = 0;
};

}  // namespace game
