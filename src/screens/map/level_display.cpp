/*
 * Show turns the current level into a stage theme and copies that theme's name and picture to the
 * card.
 */
#include "src/screens/map/level_display.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "src/foundation/values/values.hpp"

namespace game::LevelDisplays {

std::string LevelDisplayData::Screen() const {
  // Levels 5, 10, 15 and so on close a stage and use the chase picture, even when the theme has no
  // others.
  if (Values::level.Value() % 5 == 0) return chaseScreen;
  if (screens.empty()) {
    engine::Debug::LogWarning("LevelDisplay: the stage \"" + levelName + "\" has no pictures; the card shows none");
    return {};
  }
  return screens[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(screens.size())))];
}

void LevelDisplay::Awake() { rect_ = GetGameObject().GetComponent<engine::RectTransform>(); }

void LevelDisplay::Show() {
  GetGameObject().SetActive(true);
  if (datas.empty() || !datas.front()) {
    engine::Debug::LogWarning("LevelDisplay: no stage themes; the card is left as it is");
    return;
  }
  // Five levels share a theme and the themes repeat: with three of them, levels 1 to 5 use index
  // 0, level 6 uses 1 and level 16 is back at 0.
  const int index = ((Values::level.Value() - 1) / 5) % static_cast<int>(datas.size());
  const LevelDisplayData* data = datas[static_cast<std::size_t>(index)];
  if (!data) return;
  if (engine::Text* label = levelName.Get()) label->text = data->Name();
  if (engine::Image* picture = screen.Get()) picture->sprite = data->Screen();
}

}  // namespace game::LevelDisplays
