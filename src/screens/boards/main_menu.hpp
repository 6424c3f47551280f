#pragma once

#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/flow/game_mode.hpp"
#include "src/screens/boards/board_types.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;
class HorizontalSlider;
class MenuBoardSliding;

// The router of the menu scene's sliding boards, the twin of the game scene's `GuiController`:
// the board stack (the main buttons are the bottom screen and never on it), the banner per
// board (mask 0x273 over 0..9), the promo icons, and its own command table. Going back to the
// main buttons asks for the main-menu ad.
class MainMenu : public engine::Component {
 public:
  using BoardType = MenuBoardType;
  static constexpr unsigned kBannerMask = 0x273;

  // The scene's menu router, or none (without a log).
  static MainMenu* Instance();

  void Awake() override;
  void Start() override;

  void SwitchBoard(BoardType board);
  void SwitchPreviousBoard();
  void ReorganiseStack(BoardType topBoard);
  void UpdateBanner(BoardType board);
  [[nodiscard]] static bool BannerShown(BoardType board);
  void SetLoadGame(GameMode gameMode);
  // Hides the current board at once (unless the loading animation covers it) and loads the
  // chosen game scene.
  void LoadGame();

  void ButtonAction(engine::Collider* button);
  void AddButton(ButtonObserver& button);
  void RemoveButton(ButtonObserver& button);
  void HandleButtonTouchDown(engine::Collider* source);
  void HandleButtonTouchUp(engine::Collider* source) { ButtonAction(source); }
  void HandleIgnoreButtonsEvent(bool) {}

  // Settings.
  std::vector<engine::Ref<MenuBoardSliding>> menuBoards;  // one per value 0..9
  bool useLoadingAnimation = false;
  engine::Ref<HorizontalSlider> trafficFlowSlider;

  // State.
  BoardType actualBoard = BoardType::MainButtons;
  std::vector<BoardType> boardsStack;
  BoardType tmpBoard = BoardType::MainButtons;

 private:
  [[nodiscard]] MenuBoardSliding* Board(BoardType board) const;
  void TellIcons();
  bool RunCommand(std::string_view name);

  static engine::Ref<MainMenu> instance_;
};

}  // namespace game
