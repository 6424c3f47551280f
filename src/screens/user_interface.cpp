#include "src/screens/user_interface.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/saturating.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/map/map.hpp"
#include "src/screens/pop_up.hpp"

namespace game {

bool UserInterface::exists_ = false;
engine::Ref<UserInterface> UserInterface::instance_;

// Read as the platform's number parser reads a float: white space around it and a leading sign
// are accepted, anything else around the number is not.
float UserInterface::ParseContinueDuration(const std::string& text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && space(*begin)) ++begin;
  while (end != begin && space(*(end - 1))) --end;
  if (begin != end && *begin == '+') ++begin;  // from_chars takes only a minus sign
  float value = 0.0f;
  auto [ptr, error] = std::from_chars(begin, end, value);
  // Zero would end the offer at once and a negative length would never end it.
  if (begin == end || error != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0.0f))
    return kDefaultContinueDuration;
  return value;
}

UserInterface* UserInterface::Instance() { return CachedInstance(instance_); }

void UserInterface::ResetForTests() {
  exists_ = false;
  instance_.Reset();
  OnVehicleChange.Clear();
  OnCharacterChange.Clear();
}

void UserInterface::Show(const engine::Ref<AlphaAnim>& panel, bool active, bool immediate) {
  if (AlphaAnim* each = panel.Get()) each->SetActive(active, immediate);
}

void UserInterface::Raise(Quests::Event* channel, int value) {
  if (channel) channel->Invoke(value);
}

int UserInterface::StagesCount() const { return stagesCount ? stagesCount->Value() : kGameSceneCount; }
int UserInterface::RewardMultiplier() const { return rewardMultiplier ? rewardMultiplier->Value() : 1; }
void UserInterface::SetRewardVariable(int value) {
  if (rewardVariable) rewardVariable->SetValue(value);
}

void UserInterface::Awake() {
  // Only the first copy lives; a later one (a newly loaded scene's) removes itself.
  if (exists_ && instance_) {
    engine::Destroy(&GetGameObject());
    return;
  }
  exists_ = true;
  first_ = true;
  instance_ = this;
  engine::DontDestroyOnLoad(&GetGameObject());
  if (Values::level.Value() != 1)
    if (Map* levels = map.Get()) levels->SetActive(false, true);
  Show(loading, false, true);
  Show(hud, false, true);
  Show(gameOver, false, true);
  Show(levelCompleted, false, true);
  if (PopUp* dialog = popUp.Get()) dialog->SetActive(false, true);
  GameplayController::OnGameOver.Add(this, &UserInterface::GameOver);
  PlayerVehicleController::OnLevelCompleted.Add(this, &UserInterface::LevelCompleted);
  Values::diamonds.OnValueChange.Add(this, &UserInterface::UpdateUpgrade);
}

void UserInterface::Start() {
  if (!first_) return;
  continueDuration_ = ParseContinueDuration(sdk::SCSDK::GetParameter("CONTINUE_DURATION"));
  // The remote duration can arrive later: it is read again whenever remote values are applied.
  Services::OnConfigLoad.Add(this, [this] { continueDuration_ = ParseContinueDuration(sdk::SCSDK::GetParameter("CONTINUE_DURATION")); });
  // The garage shows the saved vehicle and character, the bars at their values.
  ChangeVehicle(Values::vehicle.Value(), 100.0f);
  ChangeCharacter(Values::character.Value(), 100.0f);
  UpdateStatBars(1.0f);
  StartRoutine("UpdateBehaviour", UpdateBehaviour());
  if (Values::level.Value() == 1) {
    // A new player goes straight into the first run.
    if (Map* levels = map.Get()) levels->SetActive(false);
    Play();
  } else if (Quests::UI::QuestsWindow* quests = questsWindow.Get()) {
    quests->TryAutoShow();
  }
}

void UserInterface::OnDestroy() {
  if (!first_) return;
  GameplayController::OnGameOver.Remove(this, &UserInterface::GameOver);
  PlayerVehicleController::OnLevelCompleted.Remove(this, &UserInterface::LevelCompleted);
  Values::diamonds.OnValueChange.Remove(this, &UserInterface::UpdateUpgrade);
  exists_ = false;
}

void UserInterface::Play() {
  // The menu's interstitial belongs to the menu: one that has not shown yet is not shown over the
  // next run.
  StopRoutine("ShowInterstitial");
  playProcess_ = true;
  endScreen_ = false;
  previousRun_ = PlayerVehicleController::Instance();
  if (Map* levels = map.Get()) {
    levels->Show([this] { FinalizePlay(); });
  } else {
    FinalizePlay();
  }
}

void UserInterface::Restart() {
  restarting_ = true;
  Play();
}

void UserInterface::FinalizePlay() {
  const int level = Values::level.Value();
  Conf::levelsMinEnemiesOnTrack = Values::MinTraffic();
  Conf::levelsMaxEnemiesOnTrack = Values::MaxTraffic();
  // Chase levels have plain side lanes on both sides.
  if (level % 5 == 0) {
    Conf::leftLaneType = 1;
    Conf::rightLaneType = 1;
  } else {
    Conf::leftLaneType = engine::Random::Range(1, 3);
    Conf::rightLaneType = engine::Random::Range(1, 3);
  }
  LoadingSettings::gameMode = GameMode::TwoWay;
  const int block = (level - 1) / 5;
  const int stages = StagesCount();
  LoadingSettings::gameScene = static_cast<SceneType>((stages > 0 ? block % stages : block) + 1);
  // The run rides the saved (or tried) bike; the coin garage's browsing index never starts a run.
  LoadingSettings::vehicleType = static_cast<PlayerVehicleType>(RiddenVehicle());
  const WheelsController* wheels = WheelsController::Instance();
  LoadingSettings::vehicleWheels = wheels ? wheels->ActualVehicleWheels() : 0;
  if (ScenesManager* scenes = ScenesManager::Instance()) {
    scenes->LoadScene(LoadingSettings::gameScene);
  } else {
    engine::Debug::LogError("UserInterface: no ScenesManager in the loaded scenes; the level cannot start");
  }
  StartRoutine(restarting_ ? "ShowContinue" : "DisableLoading", restarting_ ? ShowContinue() : DisableLoading());
}

bool UserInterface::IsTheNewRun(const PlayerVehicleController* controller) const {
  return controller && controller != previousRun_.Get() && !controller->SteerLockedForStart();
}

// Waits until the scene that Play loaded has a driving controller whose start lock is released;
// the previous run's controller (still there when no new scene came) never counts.
engine::Routine UserInterface::WaitForTheNewRun() {
  co_await engine::NextFrame{};
  while (!IsTheNewRun(PlayerVehicleController::Instance())) co_await engine::NextFrame{};
}

engine::Routine UserInterface::DisableLoading() {
  co_await WaitForTheNewRun();
  Show(main, false, true);
  Show(hud, true, true);
  Show(gameOver, false, true);
  if (Map* levels = map.Get()) levels->SetActive(false);
  EndBikeScrollerFocus();
  EndCharacterScrollerFocus();
  playProcess_ = false;
}

engine::Routine UserInterface::ShowContinue() {
  co_await WaitForTheNewRun();
  engine::Time::SetTimeScale(0.0f);  // the new run waits behind the map
  if (Values::level.Value() != 1) {
    co_await engine::WaitForSecondsRealtime{Services::InterstitialDelay()};
    Services::ShowInterstitial(Interstitial::Placement::Restart);
  }
  co_await engine::WaitForSecondsRealtime{1.0f};
  if (Map* levels = map.Get()) levels->ShowContinue();
}

void UserInterface::FinalizeRestarting() {
  engine::Time::SetTimeScale(1.0f);
  restarting_ = false;
  StartRoutine("DisableLoading", DisableLoading());
}

void UserInterface::GameOver() {
  endScreen_ = true;
  const bool offer = Values::level.Value() > 1;
  if (engine::GameObject* content = continueContent.Get()) content->SetActive(offer);
  Show(gameOver, true, false);
  Show(failedRestartAnim, false, true);
  Show(failedMenuAnim, false, true);
  if (!offer) {
    AnimateLevelFailedRestart();
    AnimateLevelFailedMenu();
  } else if (engine::Time::TimeScale() == 0.0f) {
    // Already paused (the video board was declined): on game time the buttons would never come.
    StartRoutine("AnimateLevelFailed", FadeInFailedButtonsRealTime());
  } else {
    Invoke("AnimateLevelFailedRestart", 2.0f, [this] { AnimateLevelFailedRestart(); });
    Invoke("AnimateLevelFailedMenu", 2.5f, [this] { AnimateLevelFailedMenu(); });
  }
  gameOverDuration_ = 0.0f;
}

engine::Routine UserInterface::FadeInFailedButtonsRealTime() {
  co_await engine::WaitForSecondsRealtime{2.0f};
  AnimateLevelFailedRestart();
  co_await engine::WaitForSecondsRealtime{0.5f};
  AnimateLevelFailedMenu();
}

void UserInterface::AnimateLevelFailedRestart() { Show(failedRestartAnim, true, false); }
void UserInterface::AnimateLevelFailedMenu() { Show(failedMenuAnim, true, false); }
void UserInterface::AnimateLevelCompletedContinue() { Show(completedContinueAnim, true, false); }

void UserInterface::SetGameOverBars(float fill) {
  for (const engine::Ref<engine::Image>& bar : gameOverBars)
    if (engine::Image* image = bar.Get()) image->fillAmount = fill;
}

void UserInterface::Continue() {
  Services::ShowVideo(Video::Placement::Continue, [this](VideoResult result) { ContinueVideoCallback(result); });
}

void UserInterface::ContinueVideoCallback(VideoResult result) {
  if (result == VideoResult::Fail) return;
  endScreen_ = false;
  Show(gameOver, false, false);
  engine::Time::SetTimeScale(GameplayState::gameTimeScale);
  if (CollisionService* collisions = CollisionService::Instance()) collisions->Restart();
  if (GameplayController* run = GameplayController::Instance()) run->Continue();
  Raise(ContinueAfterCrash, 1);
}

void UserInterface::LevelCompleted() {
  endScreen_ = true;
  rewardPending_ = true;
  diamonds_ = Values::bonusDiamonds + engine::Mathf::RoundToInt(Values::RequiredDistance() * 0.01f);
  if (engine::Text* label = reward.Get()) label->text = kRewardPrefix + DisplayFormat::N0(diamonds_);
  SetRewardVariable(diamonds_);
  Show(levelCompleted, true, false);
  Show(completedContinueAnim, false, true);
  Invoke("AnimateLevelCompletedContinue", 2.0f, [this] { AnimateLevelCompletedContinue(); });
  Raise(OnLevelCompleted, 1);
}

// Pays a completed level once: the diamonds and the next level are saved together, so a kill
// between the two writes never leaves the reward without the level.
void UserInterface::TakeReward(int diamonds, bool multiplied) {
  rewardPending_ = false;
  engine::Settings::WriteGroup group;
  if (multiplied) {
    Raise(diamondsAquired, diamonds);
    Raise(rewardMultiplied, 1);
    Values::diamonds.SetValue(SaturatingAdd(Values::diamonds.Value(), diamonds));
  } else {
    Values::diamonds.SetValue(SaturatingAdd(Values::diamonds.Value(), diamonds));
    Raise(diamondsAquired, diamonds);
  }
  Values::level.SetValue(SaturatingAdd(Values::level.Value(), 1));
}

void UserInterface::Collect() {
  if (!rewardPending_) return;
  TakeReward(diamonds_, false);
  Menu();
}

void UserInterface::CollectMultiplied() {
  if (!rewardPending_) return;
  Services::ShowVideo(Video::Placement::GameOver, [this](VideoResult result) { GameOverVideoCallback(result); });
}

void UserInterface::GameOverVideoCallback(VideoResult result) {
  if (result == VideoResult::Fail || !rewardPending_) return;
  TakeReward(SaturatingMultiply(diamonds_, RewardMultiplier()), true);
  Menu();
}

void UserInterface::Menu() {
  if (!endScreen_) return;  // once per end screen
  endScreen_ = false;
  rewardPending_ = false;
  CancelInvoke("AnimateLevelFailedRestart");
  CancelInvoke("AnimateLevelFailedMenu");
  StopRoutine("AnimateLevelFailed");
  // A character tried for a video is worn for one run only.
  std::erase(Values::trialCharacters, Values::selectedCharacter);
  // So is a vehicle tried for a video.
  triedVehicle_.reset();
  if (Map* levels = map.Get()) levels->ShowAniamted();
  if (GameplayController* run = GameplayController::Instance()) run->GoToMenu();
  UpdateButtons(Values::level.Value(), Values::vehicle.Value());
  Show(hud, false, false);
  Show(gameOver, false, false);
  Show(levelCompleted, false, false);
  Show(main, true, false);
  if (Quests::UI::QuestsWindow* quests = questsWindow.Get()) quests->TryAutoShow();
  StartRoutine("ShowBikes", ShowList(true));
  StartRoutine("ShowCharacters", ShowList(false));
  StopRoutine("ShowInterstitial");
  StartRoutine("ShowInterstitial", ShowInterstitial());
}

engine::Routine UserInterface::ShowInterstitial() {
  co_await engine::NextFrame{};
  while (MenuCovered()) co_await engine::NextFrame{};
  co_await engine::WaitForSecondsRealtime{Services::InterstitialDelay()};
  Services::ShowInterstitial(Interstitial::Placement::GameOver);
}

// Runs once per frame on unscaled time, so it goes on while the game is paused.
engine::Routine UserInterface::UpdateBehaviour() {
  for (;;) {
    UnscaledUpdate();
    co_await engine::NextFrame{};
  }
}

int UserInterface::RiddenVehicle() const { return triedVehicle_.value_or(Values::vehicle.Value()); }

void UserInterface::UnscaledUpdate() {
  if (const AlphaAnim* garage = main.Get(); garage && garage->Active())
    UpdateStatBars(engine::Time::UnscaledDeltaTime() * 5.0f);
  AlphaAnim* screen = gameOver.Get();
  if (!screen || !screen->Active() || Values::level.Value() <= 1) return;
  if (!Services::VideoProcess() && !playProcess_) gameOverDuration_ += engine::Time::UnscaledDeltaTime();
  const float remaining = 1.0f - engine::Mathf::Clamp01(gameOverDuration_ / continueDuration_);
  SetGameOverBars(remaining);
  if (remaining <= 0.0f) Menu();
}

}  // namespace game
