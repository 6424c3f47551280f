#include "src/screens/user_interface.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/text.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

bool UserInterface::exists_ = false;
engine::Ref<UserInterface> UserInterface::instance_;

namespace {

// "N0": the integer with a comma between groups of three digits.
std::string WithThousandsSeparators(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

float ParseContinueDuration(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end || !std::isfinite(value)) return 5.0f;
  return value;
}

}  // namespace

UserInterface* UserInterface::Instance() { return CachedInstance(instance_); }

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
  Show(hud, false, true);
  Show(gameOver, false, true);
  Show(levelCompleted, false, true);
  GameplayController::OnGameOver.Add(this, &UserInterface::GameOver);
  PlayerVehicleController::OnLevelCompleted.Add(this, &UserInterface::LevelCompleted);
}

void UserInterface::Start() {
  if (!first_) return;
  continueDuration_ = ParseContinueDuration(continueDurationParameter);
  StartRoutine("UpdateBehaviour", UpdateBehaviour());
}

void UserInterface::OnDestroy() {
  if (!first_) return;
  GameplayController::OnGameOver.Remove(this, &UserInterface::GameOver);
  PlayerVehicleController::OnLevelCompleted.Remove(this, &UserInterface::LevelCompleted);
  exists_ = false;
}

void UserInterface::Show(const engine::Ref<AlphaAnim>& panel, bool active, bool immediate) {
  if (AlphaAnim* each = panel.Get()) each->SetActive(active, immediate);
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
  LoadingSettings::gameScene = static_cast<SceneType>((stagesCount > 0 ? block % stagesCount : block) + 1);
  LoadingSettings::vehicleType = static_cast<PlayerVehicleType>(Values::vehicle.Value());
  if (ScenesManager* scenes = ScenesManager::Instance()) {
    scenes->LoadScene(LoadingSettings::gameScene);
  } else {
    engine::Debug::LogError("UserInterface: no ScenesManager in the loaded scenes; the level cannot start");
  }
}

void UserInterface::GameOver() {
  if (engine::GameObject* offer = continueContent.Get()) offer->SetActive(Values::level.Value() > 1);
  Show(gameOver, true, false);
  gameOverDuration_ = 0.0f;
}

void UserInterface::LevelCompleted() {
  diamonds_ = Values::bonusDiamonds + engine::Mathf::RoundToInt(Values::RequiredDistance() * 0.01f);
  if (engine::Text* label = reward.Get()) label->text = kRewardPrefix + WithThousandsSeparators(diamonds_);
  Show(levelCompleted, true, false);
}

void UserInterface::Collect() {
  Values::diamonds.SetValue(Values::diamonds.Value() + diamonds_);
  Values::level.SetValue(Values::level.Value() + 1);
  Menu();
}

void UserInterface::Menu() {
  // A character tried for a video is worn for one run only.
  std::erase(Values::trialCharacters, Values::selectedCharacter);
  if (GameplayController* run = GameplayController::Instance()) run->GoToMenu();
  Show(hud, false, false);
  Show(gameOver, false, false);
  Show(levelCompleted, false, false);
  Show(main, true, false);
}

// Runs once per frame on unscaled time, so it goes on while the game is paused.
engine::Routine UserInterface::UpdateBehaviour() {
  for (;;) {
    UnscaledUpdate();
    co_await engine::NextFrame{};
  }
}

void UserInterface::UnscaledUpdate() {
  AlphaAnim* screen = gameOver.Get();
  if (!screen || !screen->Active() || Values::level.Value() <= 1) return;
  gameOverDuration_ += engine::Time::UnscaledDeltaTime();
  const float remaining = 1.0f - engine::Mathf::Clamp01(gameOverDuration_ / continueDuration_);
  if (remaining <= 0.0f) Menu();
}

}  // namespace game
