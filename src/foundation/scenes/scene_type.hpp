#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The kinds of scene the game loads: the menu, or one of five game scenes that differ in
// scenery. Stored as a 32-bit integer.
enum class SceneType : std::int32_t { Menu = 0, Game1 = 1, Game2 = 2, Game3 = 3, Game4 = 4, Game5 = 5 };

inline constexpr int kGameSceneCount = 5;

// "Menu", "Game1" .. "Game5"; "?" for a value outside the kinds.
constexpr std::string_view SceneTypeName(SceneType type) {
  switch (type) {
    case SceneType::Menu: return "Menu";
    case SceneType::Game1: return "Game1";
    case SceneType::Game2: return "Game2";
    case SceneType::Game3: return "Game3";
    case SceneType::Game4: return "Game4";
    case SceneType::Game5: return "Game5";
  }
  return "?";
}

}  // namespace game
