/*
 * Fills one entry of the chooser: Init fixes the number that Show later uses to find the stored
 * score, so Init has to run first.
 */
#include "src/screens/boards/choose_level_entry.hpp"

#include <string>

#include "engine/render/sprite_font.hpp"
#include "src/framework/util/number_format.hpp"

namespace game {

void ChooseLevelEntry::Init(int counter) {
  number = counter + 1;
  if (engine::SpriteFont* font = numberFont.Get()) font->text = std::to_string(number);
}

void ChooseLevelEntry::Show(bool isUnlock1) {
  if (!isUnlock1) return;
  isUnlock = true;
  if (engine::GameObject* box = greenBox.Get()) box->SetActive(false);
  if (engine::GameObject* sign = unlockforfree.Get()) sign->SetActive(false);
  // An unlocked level without a stored score reads as 0.
  const float stored = engine::Settings::GetFloat("levelScore_" + std::to_string(number), 0.0f);
  if (engine::SpriteFont* font = scoreFont.Get()) font->text = framework::NumberToString(stored);
}

}  // namespace game
