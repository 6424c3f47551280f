/*
 * Switches the results frame between its two sets of titles by activating one pair of objects and
 * deactivating the other. Both pairs are set on each call, so the outcome does not depend on what
 * was visible before.
 */
#include "src/run/gameplay/game_over_frame.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

engine::Ref<GameOverFrame> GameOverFrame::instance_;

GameOverFrame* GameOverFrame::Instance() { return CachedInstance(instance_); }

void GameOverFrame::ChangeActiveObjects(engine::GameObject* active, engine::GameObject* inactive) {
  if (active) active->SetActive(true);
  if (inactive) inactive->SetActive(false);
}

// The activating pass runs first, so an object present in both lists ends up inactive. Empty
// references are skipped.
void GameOverFrame::ChangeActiveObjects(const std::vector<engine::Ref<engine::GameObject>>& active,
                                        const std::vector<engine::Ref<engine::GameObject>>& inactive) {
  for (const auto& each : active)
    if (engine::GameObject* object = each.Get()) object->SetActive(true);
  for (const auto& each : inactive)
    if (engine::GameObject* object = each.Get()) object->SetActive(false);
}

void GameOverFrame::SetFrame(bool raceOver) {
  if (raceOver) {
    ChangeActiveObjects({txtRaceOver, txtNext}, {txtGameOver, txtSkip});
  } else {
    ChangeActiveObjects({txtGameOver, txtSkip}, {txtRaceOver, txtNext});
  }
  isRaceOver = raceOver;
  // With 10 levels, level 10 hides the button, while on level 9 it keeps the state it already had.
  if (LoadingSettings::numberLevel >= LoadingSettings::numberOfLevels)
    if (engine::GameObject* button = nextLevelButton.Get()) button->SetActive(false);
}

}  // namespace game
