#pragma once

#include "engine/engine.hpp"

namespace game {

// The in-game board router, as far as the run relies on it: the pause notification, the board up,
// the offer to continue after a crash-barrier crash on the last life (the video board), and the
// results of a finished run.
class GuiController : public engine::Component {
 public:
  enum class BoardType {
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

  // The scene's router, or none (without a log).
  static GuiController* Instance();

  void Awake() override;
  void Start() override;

  // Locks the run's steering; then, at once when the level time has run out and otherwise
  // 1.5 s of game time later, pauses and either ends the run or offers the continue video.
  void ShowVideoBoard();
  void ShowVideoBoardInvoked();
  // Leaves the continue offer: resumes and, 1 s of game time later, respawns the bike with one
  // more life.
  void HideVideoBoardAndRespawn();
  void WaitAndRespawn();
  // Shows the results of a finished run.
  void ServeGameOver(int score, int previousBest, bool isRaceComplete, int levelTime);
  // Switches to `board` and tells the camera switcher.
  void SwitchBoard(BoardType board);
  // The back command: on the pause board it resumes; on the continue offer it declines, which
  // ends the run; elsewhere it returns to the race's board.
  void Back();

  engine::Event<bool> PauseEvent{"PauseEvent"};

  bool lockSteeringButtons = false;
  // Whether the continue offer may be shown after the last crash (the ad bridge's rules allow it
  // with the values in force).
  bool gameOverProtectionAvailable = true;

  BoardType actualBoard = BoardType::Gameplay;
  bool gameOver = false;
  bool protectionIsUsed = false;
  int score = 0;
  int prevBestScore = 0;
  bool raceComplete = false;
  int actualLevelAfterGameOver = 0;
  int serveGameOverCount = 0;

 private:
  static engine::Ref<GuiController> instance_;
};

}  // namespace game
