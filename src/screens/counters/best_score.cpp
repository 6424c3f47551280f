/*
 * Shows a mode's saved best score on its own label whenever the ShowPanel message arrives; without
 * a label it disables itself and does not register for the message.
 */
#include "src/screens/counters/best_score.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/run/gameplay/game_mode_name.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace game {

void BestScore::Awake() {
  font = GetGameObject().GetComponent<engine::SpriteFont>();
  adjust = GetGameObject().GetComponent<ObjectSizeAdjuster>();
  if (!font) {
    SetEnabled(false);
    return;
  }
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
}

void BestScore::ShowPanel() {
  engine::SpriteFont* label = font.Get();
  if (!label) return;
  // The mode's name is the settings key, so scores must be saved under the same name; a mode with
  // no saved score reads as 0.
  bestScore = engine::Settings::GetInt(GameModeName(gameMode), 0);
  label->text = bestScore <= 0 ? "-" : DisplayFormat::N0(bestScore);
}

}  // namespace game
