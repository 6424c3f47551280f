/*
 * Maps a game mode to the text under which its best score is saved, so changing a returned name
 * would leave scores stored under the old one unread.
 */
#include "src/run/gameplay/game_mode_name.hpp"

namespace game {

std::string GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::OneWay: return "OneWay";
    case GameMode::TwoWay: return "TwoWay";
    case GameMode::TimeTrial: return "TimeTrial";
    case GameMode::FreeRide: return "FreeRide";
  }
  return std::to_string(static_cast<int>(mode));
}

}  // namespace game
