#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Map;
class PlayerVehicleController;
class PopUp;
enum class VideoResult;
namespace Quests {
class Event;
}
namespace SOCore {
class IntVariable;
}

// The game's one screen controller, kept across scene loads (a later copy destroys itself). It
// owns every full-screen panel and moves the player through the loop
//   menu -> level map (loading) -> game scene -> run -> game over or level completed -> menu
// starting the interstitial and rewarded-video requests that belong to these steps. The game
// scene is never unloaded for the menu: after a run it stays loaded, paused, under the main panel
// until the next Play loads a new one.
//
// Guards beyond the bare flow: one reward per completed level (Collect, the multiplied collect
// and a second tap pay once, diamonds and level saved together), one `Menu` per end screen, and
// the loading routines accept only the driving controller of the scene this Play loaded.
class UserInterface : public BaseObject {
 public:
  // The first live copy, or none.
  static UserInterface* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Button operations.
  void Play();
  void Restart();
  void Continue();
  void Menu();
  void Collect();
  // The quick-time event's multiplied collect: a rewarded video, then the reward times the
  // chosen multiplier.
  void CollectMultiplied();

  // Completion callback of the map's fade-in: writes the hand-off and loads the game scene.
  void FinalizePlay();
  // Ends the restart pause (the map's close button).
  void FinalizeRestarting();
  [[nodiscard]] bool Restarting() const { return restarting_; }

  // Handlers of the run's notifications.
  void GameOver();
  void LevelCompleted();
  void ContinueVideoCallback(VideoResult result);
  void GameOverVideoCallback(VideoResult result);

  void AnimateLevelFailedRestart();
  void AnimateLevelFailedMenu();
  void AnimateLevelCompletedContinue();
  void SetGameOverBars(float fill);

  // The reward of the level just completed.
  [[nodiscard]] int Diamonds() const { return diamonds_; }
  [[nodiscard]] float ContinueDuration() const { return continueDuration_; }
  [[nodiscard]] float GameOverDuration() const { return gameOverDuration_; }
  [[nodiscard]] bool PlayProcess() const { return playProcess_; }

  // Panels and elements set on the scene object; each is optional.
  engine::Ref<AlphaAnim> main;
  engine::Ref<AlphaAnim> hud;
  engine::Ref<AlphaAnim> gameOver;
  engine::Ref<AlphaAnim> levelCompleted;
  engine::Ref<AlphaAnim> loading;
  engine::Ref<Map> map;
  engine::Ref<PopUp> popUp;
  engine::Ref<AlphaAnim> failedRestartAnim;
  engine::Ref<AlphaAnim> failedMenuAnim;
  engine::Ref<AlphaAnim> completedContinueAnim;
  engine::Ref<engine::GameObject> continueContent;
  std::vector<engine::Ref<engine::Image>> gameOverBars;
  engine::Ref<engine::Text> reward;

  // Data assets: the reward for displays bound to it, the quick-time event's multiplier and the
  // number of distinct game scenes the levels cycle through.
  SOCore::IntVariable* rewardVariable = nullptr;
  SOCore::IntVariable* rewardMultiplier = nullptr;
  SOCore::IntVariable* stagesCount = nullptr;

  // Quest channels raised by this flow.
  Quests::Event* vehicleUpgraded = nullptr;
  Quests::Event* diamondsAquired = nullptr;
  Quests::Event* ContinueAfterCrash = nullptr;
  Quests::Event* rewardMultiplied = nullptr;
  Quests::Event* OnLevelCompleted = nullptr;

  static constexpr const char* kLevelPrefix = "LEVEL ";
  static constexpr const char* kRewardPrefix = "+ ";
  static constexpr float kDefaultContinueDuration = 5.0f;

  // "CONTINUE_DURATION" as read: 5 unless a finite number above 0.
  [[nodiscard]] static float ParseContinueDuration(const std::string& text);

  // Forgets the first copy (tests run many engines in one process).
  static void ResetForTests();

 private:
  engine::Routine UpdateBehaviour();
  engine::Routine DisableLoading();
  engine::Routine ShowContinue();
  engine::Routine ShowInterstitial();
  engine::Routine FadeInFailedButtonsRealTime();
  engine::Routine WaitForTheNewRun();
  void UnscaledUpdate();
  void TakeReward(int diamonds, bool multiplied);
  [[nodiscard]] bool IsTheNewRun(const PlayerVehicleController* controller) const;
  [[nodiscard]] int StagesCount() const;
  [[nodiscard]] int RewardMultiplier() const;
  void SetRewardVariable(int value);
  static void Show(const engine::Ref<AlphaAnim>& panel, bool active, bool immediate);
  static void Raise(Quests::Event* channel, int value);

  static bool exists_;
  static engine::Ref<UserInterface> instance_;

  engine::Ref<PlayerVehicleController> previousRun_;  // the controller that was live at Play
  int diamonds_ = 0;
  float gameOverDuration_ = 0.0f;
  float continueDuration_ = kDefaultContinueDuration;
  bool playProcess_ = false;
  bool restarting_ = false;
  bool rewardPending_ = false;  // a completed level's reward not taken yet
  bool endScreen_ = false;      // an end screen is up; Menu acts once per end screen
  bool first_ = false;
};

}  // namespace game
