/*
 * Fills a label with the upgrade gain, using the same object's SpriteFont if none was assigned and
 * doing nothing if neither exists.
 */
#include "src/economy/get_upgrade_percentage.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/screens/format/display_format.hpp"

namespace game {

void GetUpgradePercentage::Awake() {
  if (!label) label = GetGameObject().GetComponent<engine::SpriteFont>();
  if (engine::SpriteFont* text = label.Get()) text->text = DisplayFormat::P0(Conf::upgradeMultiplier - 1.0f);
}

}  // namespace game
