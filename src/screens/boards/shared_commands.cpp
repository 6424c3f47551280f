/*
 * Runs the button names that the board routers share and loads the scene held in the hand-off
 * record. A name is tried as a bridge row, the sound switch, a track and then a level chooser
 * command. The result tells whether the name is known, not whether anything happened, since a
 * missing target still counts as handled.
 */
#include "src/screens/boards/shared_commands.hpp"

#include <array>
#include <utility>

#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

namespace {

using Product = PluginsBinding::ProductType;

// Both the lookup and the purchase walk this table, so a new product needs only a row here.
constexpr std::array<std::pair<std::string_view, Product>, 7> kProducts{{
    {"CoinsPack1", Product::SmallestCoinsPack},
    {"CoinsPack2", Product::SmallCoinsPack},
    {"CoinsPack3", Product::AverageCoinsPack},
    {"CoinsPack4", Product::BigCoinsPack},
    {"CoinsPack5", Product::BiggestCoinsPack},
    {"BuyDoubleCoins", Product::DoubleYourCoins},
    {"UnlockByInapp", Product::UnlockAllLevels},
}};

// "Scenerio3" is left out because the economy commands handle it, with a check that the location
// is unlocked.
constexpr std::array<std::pair<std::string_view, SceneType>, 3> kTracks{{
    {"Scenerio1", SceneType::Game1},
    {"Scenerio2", SceneType::Game2},
    {"Scenerio4", SceneType::Game4},
}};

// Call this only for names IsBridgeRow accepts, because it returns true even for a name that
// matches nothing.
bool RunBridgeCommand(std::string_view name) {
  PluginsBinding* bridge = PluginsBinding::Instance();
  if (!bridge) return true;  // the row is known; its target is missing (logged)
  for (const auto& [row, product] : kProducts)
    if (row == name) {
      bridge->PurchaseProduct(product);
      return true;
    }
  if (name == "BackVideoComplete") bridge->GetVideoReward();
  else if (name == "Video") bridge->ShowVideo(PluginsBinding::VideoVariant::COINS);
  else if (name == "MoreGames") bridge->ShowMoreGames();
  else if (name == "GameCenter") bridge->ShowLeaderboards();
  else if (name == "RateUs") bridge->RateMe();
  else if (name == "Share") bridge->Share();
  else if (name == "TapJoy") bridge->OfferWall();
  return true;
}

bool IsBridgeRow(std::string_view name) {
  for (const auto& [row, product] : kProducts)
    if (row == name) return true;
  // This list and the chain in RunBridgeCommand must agree: a name only here is accepted but does
  // nothing, and a name only there is never reached.
  for (std::string_view row : {"BackVideoComplete", "Video", "MoreGames", "GameCenter", "RateUs", "Share", "TapJoy"})
    if (row == name) return true;
  return false;
}

}  // namespace

// Loads whatever gameScene holds, so the caller has to set the scene first.
void LoadChosenGameScene() {
  if (ScenesManager* scenes = ScenesManager::Instance()) scenes->LoadScene(LoadingSettings::gameScene);
  else engine::Debug::LogError("ScenesManager not found!");
}

bool RunSharedBoardCommand(std::string_view name) {
  if (IsBridgeRow(name)) return RunBridgeCommand(name);
  if (name == "Sound") {
    if (SoundController* sound = SoundController::Instance()) sound->SwitchSound();
    return true;
  }
  for (const auto& [row, scene] : kTracks)
    if (row == name) {
      LoadingSettings::gameScene = scene;
      LoadChosenGameScene();
      return true;
    }
  if (name == "ChooseScenarioArrowLeft" || name == "ChooseScenarioArrowRight" || name == "UnlockByVideo") {
    ChooseLevel* chooser = ChooseLevel::ins.Get();
    if (!chooser) return true;
    if (name == "ChooseScenarioArrowLeft") chooser->ArrowLeft();
    else if (name == "ChooseScenarioArrowRight") chooser->ArrowRight();
    else chooser->TryUnlockLevelByVideo();
    return true;
  }
  return false;
}

}  // namespace game
