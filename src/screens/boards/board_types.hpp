#pragma once

namespace game {

// The boards of the game scene's router (`GuiController::BoardType`); `Gameplay` has no board.
enum class GameBoardType {
  Pause = 0,
  ChooseVehicle = 1,
  GameOver = 2,
  ShopCoins = 3,
  NoContent = 4,
  VideoComplete = 5,
  VideoAds = 6,
  FreeCoins = 7,
  GetSomeCoins = 8,
  ChooseMode = 9,
  ChooseTrack = 10,
  FreeRideConfiguration = 11,
  Gameplay = 12,
};
inline constexpr int kGameBoardCount = 12;  // the boards 0..11

// The boards of the menu scene's router (`MainMenu::BoardType`).
enum class MenuBoardType {
  MainButtons = 0,
  Settings = 1,
  ChooseVehicle = 2,
  ShopCoins = 3,
  NoContent = 4,
  VideoComplete = 5,
  FreeCoins = 6,
  ChooseMode = 7,
  ChooseTrack = 8,
  FreeRideConfiguration = 9,
};
inline constexpr int kMenuBoardCount = 10;

const char* GameBoardTypeName(GameBoardType board);
const char* MenuBoardTypeName(MenuBoardType board);

}  // namespace game
