#pragma once

#include "engine/engine.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Text;
}

namespace game {

// The game's one screen controller, kept across scene loads. So far the run's end of the flow:
// the game-over screen with its continue countdown, the level-completed screen with its reward,
// Collect and the way back to the menu. The menu, garage and level-map steps join it later.
class UserInterface : public BaseObject {
 public:
  // The first live copy, or none.
  static UserInterface* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Writes the hand-off for the current level (traffic limits, side lanes, the two-way mode,
  // game scene and vehicle) and loads the level's game scene. The level map calls it once its
  // fade-in completes; at level 1 the game goes straight into the run.
  void FinalizePlay();

  // Handler of `GameplayController.OnGameOver`: shows the game-over screen; from level 2 on the
  // continue offer counts down `ContinueDuration()` seconds of real time, then goes to the menu.
  void GameOver();
  // Handler of `PlayerVehicleController.OnLevelCompleted`: computes and shows the level reward.
  void LevelCompleted();
  // Takes the level reward (diamonds), raises the saved level and goes to the menu.
  void Collect();
  // Ends the run (the run controller's end bookkeeping) and shows the main screen.
  void Menu();

  // The reward of the level just completed.
  [[nodiscard]] int Diamonds() const { return diamonds_; }
  [[nodiscard]] float ContinueDuration() const { return continueDuration_; }
  [[nodiscard]] float GameOverDuration() const { return gameOverDuration_; }

  // Panels set on the scene object; each is optional.
  engine::Ref<AlphaAnim> main;
  engine::Ref<AlphaAnim> hud;
  engine::Ref<AlphaAnim> gameOver;
  engine::Ref<AlphaAnim> levelCompleted;
  engine::Ref<engine::GameObject> continueContent;
  engine::Ref<engine::Text> reward;

  // Remote "CONTINUE_DURATION" as text; empty or unreadable gives 5 s.
  std::string continueDurationParameter;
  // The number of distinct game scenes the levels cycle through (0: no wrapping).
  int stagesCount = 5;

  static constexpr const char* kRewardPrefix = "+ ";

 private:
  engine::Routine UpdateBehaviour();
  void UnscaledUpdate();
  static void Show(const engine::Ref<AlphaAnim>& panel, bool active, bool immediate);

  static bool exists_;
  static engine::Ref<UserInterface> instance_;
  int diamonds_ = 0;
  float gameOverDuration_ = 0.0f;
  float continueDuration_ = 5.0f;
  bool first_ = false;
};

}  // namespace game
