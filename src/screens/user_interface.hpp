#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/bases/base_object.hpp"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class Map;
class PlayerVehicleController;
class PopUp;
class Shake;
enum class VideoResult;
namespace Quests {
class Event;
namespace UI {
class QuestsWindow;
}
}  // namespace Quests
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

  // Garage operations (the main screen doubles as the garage). Selections outside the
  // catalogue are logged and change nothing.
  void ChangeVehicle(int id, float scrollSpeed);
  void UnlockVehicle();
  void TryVehicle();
  void TryVehicleVideoCallback(VideoResult result);
  void UpgradeVehicle();
  void UpgradeVehicle(int price);
  void UpgradeVehicleForFree();
  void UpgradeVehicleVideoCallback(VideoResult result);
  void ChangeCharacter(int id, float scrollSpeed);
  void UnlockCharacter();
  void TryCharacter();
  void TryCharacterVideoCallback(VideoResult result);
  void UpdateButtons(int levelNumber, int vehicle);
  // The upgrade panel; also the handler of diamond changes (the argument is not used).
  void UpdateUpgrade(int = 0);
  void StartBikeScrollerFocus(float speed);
  void StartCharacterScrollerFocus(float speed);
  void EndBikeScrollerFocus();
  void EndCharacterScrollerFocus();
  // Eases the stat bars towards their targets by `blend` (1: at once).
  void UpdateStatBars(float blend);

  // A full bar's value, the step of one upgrade level, the number of levels.
  static constexpr float ParamMax = 1.3f;
  static constexpr int ParamSteps = 5;
  static constexpr float ParamTotalDelta = 0.3f;
  // 0.06 while the selected vehicle can still be upgraded, else 0.
  [[nodiscard]] static float ParamDelta();
  [[nodiscard]] static float VehicleMaxSpeed();
  [[nodiscard]] static float VehicleMaxHandling();
  [[nodiscard]] float BikeScrollerTarget() const { return bikeScrollerTarget_; }
  [[nodiscard]] float CharacterScrollerTarget() const { return characterScrollerTarget_; }
  // The bike the next run rides: a tried one, else the saved one.
  [[nodiscard]] int RiddenVehicle() const;

  // Raised on every garage selection, with the vehicle or character id.
  static inline engine::Event<int> OnVehicleChange{"UserInterface.OnVehicleChange"};
  static inline engine::Event<int> OnCharacterChange{"UserInterface.OnCharacterChange"};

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
  engine::Ref<Quests::UI::QuestsWindow> questsWindow;

  // The garage's elements; each is optional.
  engine::Ref<engine::GameObject> playLevel;
  engine::Ref<engine::GameObject> playChase;
  engine::Ref<engine::GameObject> tryLevel;
  engine::Ref<engine::GameObject> tryChase;
  engine::Ref<engine::GameObject> unlockVehicle;
  engine::Ref<engine::RectTransform> vehicleParams;
  engine::Ref<engine::RectTransform> characterParams;
  engine::Ref<engine::ScrollRect> bikeScroller;
  engine::Ref<engine::ScrollRect> characterScroller;
  engine::Ref<engine::Image> vitality;
  engine::Ref<engine::Image> currentSpeed;
  engine::Ref<engine::Image> targetSpeed;
  engine::Ref<engine::Image> maxSpeed;
  engine::Ref<engine::Image> currentHandling;
  engine::Ref<engine::Image> targetHandling;
  engine::Ref<engine::Image> maxHandling;
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Text> vehiclePrice;
  engine::Ref<engine::Text> vehicleUpgradePrice;
  engine::Ref<engine::Text> characterPrice;
  engine::Ref<Shake> unlockCharacter;
  engine::Ref<Shake> tryCharacter;
  engine::Ref<Shake> upgradeVehicleDiamonds;
  engine::Ref<Shake> upgradeVehicleFree;
  engine::Color defColor = engine::Color::White();
  engine::Color altColor = engine::Color::Yellow();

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
  // Panel heights of the garage: with and without the upgrade offer, with and without the
  // character's unlock offer.
  static constexpr float kVehicleParamsOffer = 510.0f;
  static constexpr float kVehicleParamsPlain = 280.0f;
  static constexpr float kCharacterParamsOffer = 415.0f;
  static constexpr float kCharacterParamsPlain = 190.0f;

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
  engine::Routine ScrollerFocus(engine::Ref<engine::ScrollRect> scroller, const float* target, float speed);
  engine::Routine ShowList(bool bikes);
  [[nodiscard]] bool MenuCovered() const;
  void SetParamsHeight(const engine::Ref<engine::RectTransform>& panel, float height);
  static void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown);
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
  std::optional<int> triedVehicle_;  // a locked bike tried for a video: rides one run, unsaved
  float bikeScrollerTarget_ = 0.0f;
  float characterScrollerTarget_ = 0.0f;
};

}  // namespace game
