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

// The router of the game scene's sliding boards. It keeps the stack of boards opened (the run
// itself, `Gameplay`, is the bottom screen and never on the stack), shows the banner per board
// (mask 0x9f1 over 0..11), tells the promo icons and then the camera switcher which board is up,
// and raises the pause that the run's time keeper and sounds follow. The run calls it after the
// crash-barrier crash that cost the last life (`ShowVideoBoard`) and when it ends
// (`ServeGameOver`). Button presses are dispatched by the pressed collider's object name
// through the command table (`ButtonAction`).
class GuiController : public engine::Component {
 public:
  using BoardType = GameBoardType;
  static constexpr unsigned kBannerMask = 0x9f1;

  // The scene's router, or none (without a log).
  static GuiController* Instance();

  void Awake() override;
  void Start() override;

  engine::Event<bool> PauseEvent{"PauseEvent"};
  void OnPauseEvent(bool gamePaused) { PauseEvent.Raise(gamePaused); }

  // The board stack.
  void SwitchBoard(BoardType board);
  void SwitchPreviousBoard();
  void ReorganiseStack(BoardType topBoard);
  void UpdateBanner(BoardType board);
  [[nodiscard]] static bool BannerShown(BoardType board);
  // Writes the chosen mode into the hand-off record and opens the track choice.
  void SetLoadGame(GameMode gameMode);
  // The continue bought with coins: back to the race with the life given back (as after the
  // continue video); short of coins the shop opens its board.
  void BuyGameOverProtection();

  // Locks the run's steering; then, at once when the level time has run out and otherwise
  // 1.5 s of game time later, pauses and either ends the run or offers the continue video.
  void ShowVideoBoard();
  void ShowVideoBoardInvoked();
  // Leaves the continue offer: resumes and, 1 s of game time later, respawns the bike with one
  // more life.
  void HideVideoBoardAndRespawn();
  void WaitAndRespawn();
  // Shows the results of a finished run; a completed run also counts up its coins.
  void ServeGameOver(int score, int previousBest, bool isRaceComplete, int levelTime);

  // The command table: the row named by the pressed collider's object; other names and a null
  // collider do nothing.
  void ButtonAction(engine::Collider* button);
  void AddButton(ButtonObserver& button);
  void RemoveButton(ButtonObserver& button);
  void HandleButtonTouchDown(engine::Collider* source);
  void HandleButtonTouchUp(engine::Collider* source) { ButtonAction(source); }
  void ButtonDownAction(engine::Collider*) {}
  void HandleIgnoreButtonsEvent(bool) {}
  void ChangeSteeringState(bool locked) { lockSteeringButtons = locked; }

  // Settings: one board per value 0..11 (`Gameplay` has none).
  std::vector<engine::Ref<MenuBoardSliding>> boards;
  engine::Ref<HorizontalSlider> trafficFlowSlider;

  // State.
  BoardType actualBoard = BoardType::Gameplay;
  std::vector<BoardType> boardsStack;  // the top is the back
  BoardType tmpBoard = BoardType::Gameplay;
  bool gameOver = false;
  bool lockSteeringButtons = false;
  bool protectionIsUsed = false;
  int score = 0;
  int prevBestScore = 0;
  int actualLevelAfterGameOver = 0;
  // Recorded for the host: the board switches, the served runs and whether the last one was
  // completed.
  int boardSwitches = 0;
  // Raised with the board now up on every switch of the stack.
  engine::Event<BoardType> BoardSwitched{"BoardSwitched"};
  int serveGameOverCount = 0;
  bool raceComplete = false;

 private:
  [[nodiscard]] MenuBoardSliding* Board(BoardType board) const;
  // The promo icons, then the camera switcher, follow the board now up.
  void TellBoardChanged();
  engine::Routine ScoreAnimation();
  void LoadGameScene();
  // One command row; false when `name` names none.
  bool RunCommand(std::string_view name, engine::Collider& button);
  bool RunStoreCommand(std::string_view name);
  bool RunLevelCommand(std::string_view name, engine::Collider& button);

  static engine::Ref<GuiController> instance_;
};

}  // namespace game
