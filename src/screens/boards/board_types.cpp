/*
 * Turns board values into text by using each value as an index into a fixed table, so a table must
 * keep the order of its enum.
 */
#include "src/screens/boards/board_types.hpp"

#include <array>

namespace game {

const char* GameBoardTypeName(GameBoardType board) {
  static constexpr std::array<const char*, 13> kNames{
      "Pause",        "ChooseVehicle", "GameOver",   "ShopCoins",   "NoContent",             "VideoComplete", "VideoAds",
      "FreeCoins",    "GetSomeCoins",  "ChooseMode", "ChooseTrack", "FreeRideConfiguration", "Gameplay"};
  const auto index = static_cast<std::size_t>(board);
  // The unsigned cast makes a negative value huge, so one comparison covers both ends: 12 gives
  // "Gameplay", while 13 or -1 gives an empty string and not null.
  return index < kNames.size() ? kNames[index] : "";
}

const char* MenuBoardTypeName(MenuBoardType board) {
  static constexpr std::array<const char*, 10> kNames{"MainButtons", "Settings",  "ChooseVehicle", "ShopCoins",
                                                      "NoContent",   "VideoComplete", "FreeCoins", "ChooseMode",
                                                      "ChooseTrack", "FreeRideConfiguration"};
  const auto index = static_cast<std::size_t>(board);
  return index < kNames.size() ? kNames[index] : "";
}

}  // namespace game
