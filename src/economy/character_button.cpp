/*
 * Keeps one character tile in step with two event sources: the unlock value of its character and
 * the interface's character change. Awake paints the tile from the current values and then
 * subscribes, so later changes arrive through the two handlers until OnDestroy removes them. A
 * click only asks the interface for the change; the highlighter moves when CharacterChanged is
 * called back.
 */
#include "src/economy/character_button.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* each = object.Get()) each->SetActive(shown);
}

// Guards the index into Values::characterUnlocked; the count itself is already out of range.
bool IsCharacter(int id) { return id >= 0 && id < Values::kCharacterCount; }

}  // namespace

void CharacterButton::Awake() {
  if (!IsCharacter(id)) {
    engine::Debug::LogError("CharacterButton: no character " + std::to_string(id) + "; the tile stays as authored");
    return;
  }
  ShowObject(highlighter, Values::character.Value() == id);
  UnlockStateChanged(Values::characterUnlocked[static_cast<std::size_t>(id)].Value());
  if (engine::Text* label = price.Get()) label->text = DisplayFormat::N0(Conf::GetCharacterPrice(id));
  // CharacterChanged indexes by id without a check, which holds because a tile with a bad id has
  // returned above and is never subscribed.
  Values::characterUnlocked[static_cast<std::size_t>(id)].OnValueChange.Add(this, &CharacterButton::UnlockStateChanged);
  UserInterface::OnCharacterChange.Add(this, &CharacterButton::CharacterChanged);
}

void CharacterButton::OnDestroy() {
  if (IsCharacter(id))
    Values::characterUnlocked[static_cast<std::size_t>(id)].OnValueChange.Remove(this, &CharacterButton::UnlockStateChanged);
  UserInterface::OnCharacterChange.Remove(this, &CharacterButton::CharacterChanged);
}

void CharacterButton::Clicked() {
  if (UserInterface* screens = UserInterface::Instance()) screens->ChangeCharacter(id, 5.0f);
}

void CharacterButton::UnlockStateChanged(bool unlocked) { ShowObject(locked, !unlocked); }

void CharacterButton::CharacterChanged(int selected) {
  ShowObject(highlighter, selected == id);
  const bool owned = Values::characterUnlocked[static_cast<std::size_t>(id)].Value();
  const bool trial = std::ranges::find(Values::trialCharacters, id) != Values::trialCharacters.end();
  ShowObject(locked, !owned && !trial);
}

}  // namespace game
