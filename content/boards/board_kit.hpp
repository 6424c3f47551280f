#pragma once

#include <string>

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {
class BlackTexController;
class ChooseLevel;
class HorizontalSlider;
class MenuBoardSliding;
}  // namespace game

namespace content {

// The sprite-kit pieces the legacy boards of both scenes are built from. The boards hang under
// a root far below the road (in the GUI camera's view), each parked above the view until shown.
namespace board_kit {

// The root of a scene's boards, the legacy button registry and the dimming overlay.
engine::GameObject* BoardsRoot(engine::GameObject& parent, game::BlackTexController*& overlay);
// A sliding board named `name` that parks above the view and dims the scene behind it.
game::MenuBoardSliding* Board(const std::string& name, engine::GameObject& root, game::BlackTexController* overlay);
// A legacy button: a collider the command tables read by its object name, with a scale effect.
engine::GameObject* Button(const std::string& name, engine::GameObject& parent, engine::Vector2 at);
// The on and off icons of the sound switch on `button` ("SoundOn", "SoundOff"), following it.
void SoundIcons(engine::GameObject& button);
// A sprite-font label.
engine::SpriteFont* Label(const std::string& name, engine::GameObject& parent, engine::Vector2 at,
                          const std::string& text = {});
// The level chooser: two side panels of ten levels ("Level1" .. "Level20"), the arrows and the
// unlock buttons.
game::ChooseLevel* LevelChooser(engine::GameObject& board);
// The traffic slider of the free-ride board.
game::HorizontalSlider* TrafficSlider(engine::GameObject& board);
// A promo-icon placer with an empty pattern per state, seen through the GUI camera.
void IconsPlacer(engine::GameObject& root);

}  // namespace board_kit

}  // namespace content
