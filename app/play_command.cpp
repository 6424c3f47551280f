#include "app/play_command.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/auto_driver.hpp"
#include "app/finger.hpp"
#include "app/cross_promo_report.hpp"
#include "app/lane_play.hpp"
#include "app/run_summary.hpp"
#include "content/gui/world_gui.hpp"
#include "content/audio/sound_clips.hpp"
#include "content/scenes/game_scenes.hpp"
#include "content/scenes/menu_scene.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "src/crosspromo/cross_promo_types.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/user_interface.hpp"
#include "src/world/police.hpp"

namespace app {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The buttons of the end screens fade in this long after the screen (real seconds); the player
// presses them then.
constexpr float kButtonDelaySeconds = 2.0f;
// A run that has not ended after this long is stopped as a time limit.
constexpr float kLongestRunSeconds = 1800.0f;
// Real seconds a run may spend paused beyond its limit before the player gives up.
constexpr float kPausedSlack = 60.0f;
// The store identifier the ad server is told (the package name).
constexpr const char* kPackageName = "com.vellmar.overtake";

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "overtake";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "overtake";
  return std::filesystem::temp_directory_path() / "overtake";
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// One level played by the headless player.
class PlaySession {
 public:
  PlaySession(const PlayOptions& options, std::FILE* out) : options_(options), out_(out) {}

  int Run(const std::filesystem::path& data);

 private:
  void Say(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void InstallDevice();
  void SubscribeToTheRun();
  void SubscribeToTheScene();
  // The camera switch tap of `--camera fixed`; true while it keeps the throttle finger up.
  bool TapCameraSwitch();
  void PressEndScreenButtons();
  RunSummary Summarise(engine::Engine& host) const;
  void PointAtTheAdServer();

  const PlayOptions& options_;
  std::FILE* out_;
  std::vector<engine::Subscription> subscriptions_;
  AutoDriver driver_;
  Finger finger_;
  std::string result_;
  int level_ = 1;
  int vehicle_ = 0;
  float requiredDistance_ = 0.0f;
  float endScreenAt_ = -1.0f;  // real time at which an end screen appeared
  bool levelCompleted_ = false;
  bool gameOver_ = false;
  bool policeSeen_ = false;
  float offerAt_ = -1.0f;  // real time at which the continue offer appeared
  bool declinedOffer_ = false;
  bool gameStarted_ = false;
  enum class CameraTap { Waiting, Down, Up, Done } cameraTap_ = CameraTap::Waiting;
  double cpuSeconds_ = 0.0;
  CrossPromoReport crossPromo_{[this](const std::string& line) { Say("%s", line.c_str()); }};
};

void PlaySession::Say(const char* format, ...) {
  if (options_.quiet || options_.json) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(out_, "%8.2f  %s\n", static_cast<double>(engine::Time::GameTime()), text);
}

void PlaySession::SubscribeToTheRun() {
  using game::GameplayController;
  using game::PlayerVehicleController;
  subscriptions_.push_back(PlayerVehicleController::OnLevelStarted.Subscribe([this] { Say("level %d started", level_); }));
  subscriptions_.push_back(GameplayController::LostLife.Subscribe([this](int lives) { Say("life lost, %d left", lives); }));
  subscriptions_.push_back(PlayerVehicleController::OnVehicleCollision.Subscribe([this] { Say("crash"); }));
  subscriptions_.push_back(PlayerVehicleController::OnOvertake.Subscribe([this] { Say("overtake"); }));
  subscriptions_.push_back(game::PlayerVehicleControler::OnCloseOvertake.Subscribe([this] {
    const game::PlayerVehicleControler* score = game::PlayerVehicleControler::Instance();
    Say("close overtake, combo %d", score ? score->CloseOvertakesCombo() : 0);
  }));
  subscriptions_.push_back(game::Police::OnClose.Subscribe([this] { Say("police close"); }));
  // The driving-event panel's WHEELIE.
  if (auto* wheelie = engine::Engine::Current().GetResources().Load<game::Quests::Event>("Quests/OneWheel"))
    subscriptions_.push_back(wheelie->Invoked.Subscribe([this](int) { Say("wheelie"); }));
  subscriptions_.push_back(game::Police::OnVeryClose.Subscribe([this] { Say("police very close"); }));
  subscriptions_.push_back(PlayerVehicleController::OnLevelCompleted.Subscribe([this] {
    Say("level %d completed", level_);
    levelCompleted_ = true;
    endScreenAt_ = engine::Time::RealtimeSinceStartup();
  }));
  subscriptions_.push_back(GameplayController::OnGameOver.Subscribe([this] {
    Say("game over");
    gameOver_ = true;
    endScreenAt_ = engine::Time::RealtimeSinceStartup();
  }));
}

// The run's instance notifications, once the game scene has created its objects.
void PlaySession::SubscribeToTheScene() {
  if (game::GameplayController* run = game::GameplayController::Instance()) {
    subscriptions_.push_back(run->eventStartGame.Subscribe([this] {
      Say("game started");
      gameStarted_ = true;
    }));
    subscriptions_.push_back(run->eventEndGame.Subscribe([this](game::GameplayController::EndGameType) {
      if (result_.empty()) result_ = levelCompleted_ ? "completed" : "game_over";
      Say("run ended");
    }));
  }
  if (game::PowerUpsManagerNew* powerUps = game::PowerUpsManagerNew::Instance()) {
    subscriptions_.push_back(powerUps->eventPowerUpPicked.Subscribe([this](game::UpgradesController::UpgradeType type) {
      Say("boost %s", game::UpgradesController::UpgradeTypeName(type));
    }));
    subscriptions_.push_back(powerUps->eventPowerUpFinished.Subscribe([this](game::UpgradesController::UpgradeType type) {
      Say("boost %s over", game::UpgradesController::UpgradeTypeName(type));
    }));
  }
}

// A finger (id 9, the throttle's is the touch area's) taps the camera switch of the world-space
// GUI through the engine's feeder: down in one frame, up in the next, with the throttle up.
bool PlaySession::TapCameraSwitch() {
  constexpr int kFinger = 9;
  engine::InputState& input = engine::Engine::Current().GetInput();
  switch (cameraTap_) {
    case CameraTap::Waiting: {
      if (!gameStarted_) return false;
      if (finger_.Holding()) {
        finger_.Press(false);
        return true;
      }
      const engine::GameObject* button = engine::GameObject::Find(content::kCameraSwitchName);
      const engine::Camera* gui = engine::Camera::FirstWithTag(content::kGuiCameraName);
      if (!button || !gui) {
        cameraTap_ = CameraTap::Done;
        Say("no camera switch");
        return false;
      }
      const engine::Vector3 screen = gui->WorldToScreenPoint(button->GetTransform().Position());
      Say("tap camera switch");
      input.PressFinger(kFinger, {screen.x, screen.y});
      cameraTap_ = CameraTap::Down;
      return true;
    }
    case CameraTap::Down:
      input.ReleaseFinger(kFinger);
      cameraTap_ = CameraTap::Up;
      return true;
    case CameraTap::Up:
      cameraTap_ = CameraTap::Done;
      if (const game::CameraSettings* settings = game::CameraSettings::Instance();
          settings && settings->moveType == game::CameraSettings::CameraMoveType::FreezeX)
        Say("camera fixed sideways");
      return false;
    case CameraTap::Done:
      return false;
  }
  return false;
}

// Collect on the level-completed screen; Menu on the first level's game-over screen (from the
// second level on, the continue offer counts down to the menu by itself).
void PlaySession::PressEndScreenButtons() {
  // The continue offer after a crash-barrier crash on the last life: without a video to
  // watch, the player declines it.
  if (game::GuiController* boards = game::GuiController::Instance();
      boards && boards->actualBoard == game::GuiController::BoardType::VideoAds && !declinedOffer_) {
    if (offerAt_ < 0.0f) offerAt_ = engine::Time::RealtimeSinceStartup();
    if (engine::Time::RealtimeSinceStartup() - offerAt_ >= kButtonDelaySeconds) {
      declinedOffer_ = true;
      Say("continue offer declined");
      boards->Back();
    }
  }
  if (endScreenAt_ < 0.0f || engine::Time::RealtimeSinceStartup() - endScreenAt_ < kButtonDelaySeconds) return;
  game::UserInterface* screens = game::UserInterface::Instance();
  if (!screens) return;
  endScreenAt_ = -1.0f;
  if (levelCompleted_) {
    Say("collect %d diamonds", screens->Diamonds());
    screens->Collect();
  } else if (gameOver_ && level_ <= 1) {
    screens->Menu();
  }
}

RunSummary PlaySession::Summarise(engine::Engine& host) const {
  RunSummary summary;
  summary.level = level_;
  summary.vehicle = vehicle_;
  summary.randomSeed = options_.randomSeed;
  summary.result = result_.empty() ? "time_limit" : result_;
  summary.requiredDistance = requiredDistance_;
  if (const game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance())
    summary.distance = bike->Distance();
  if (const game::PlayerVehicleControler* score = game::PlayerVehicleControler::Instance())
    summary.score = engine::Mathf::RoundToInt(score->Score());  // as the run's end rounds it
  if (const game::CoinsManager* wallet = game::CoinsManager::Instance()) summary.coins = wallet->coinsAmountInGame;
  summary.lives = game::Conf::lives;
  const engine::Clock& clock = host.GetClock();
  summary.gameSeconds = clock.Time();
  summary.frames = clock.FrameCount();
  summary.cpuSeconds = cpuSeconds_;
  summary.crossPromoJson = crossPromo_.JsonMembers();
  for (const content::SoundClipRecord& record : content::SoundClips())
    if (const engine::AudioClip* clip = host.GetResources().Load<engine::AudioClip>(record.path); clip && clip->Plays() > 0)
      summary.sounds.emplace_back(clip->Name(), clip->Plays());
  return summary;
}

// The run's cross-promotion settings: the ad server's address, and the banner page it serves.
void PlaySession::PointAtTheAdServer() {
  std::shared_ptr<framework::Config> config = framework::ConfigTools::LoadConfig();
  framework::PropertyTree* vund = config ? config->GetPropertyTree("CrossPromo.Vund") : nullptr;
  if (vund == nullptr) return;
  std::string base = options_.adServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  vund->AddOrUpdateProperty("serviceUrl", base);
  vund->AddOrUpdateProperty("bannerHtmlContainer", base + "/assets/banner.html");
}

// The phone's stand-ins: its locale, and a privacy pop-up that the rider accepts as soon as it
// shows (it shows only while the consent is not yet stored).
void PlaySession::InstallDevice() {
  platform::NativeBridge::Reset();
  platform::DeviceLocale::Install();
  platform::PrivacyPopup::Install();
  platform::crosspromotion::WebViews::Install();
  if (!options_.locale.empty()) {
    const std::size_t dash = options_.locale.find('-');
    platform::DeviceLocale::Set(platform::LocaleInfo{
        options_.locale.substr(0, dash), dash == std::string::npos ? std::string() : options_.locale.substr(dash + 1)});
  }
  platform::PrivacyPopup::SetShownHandler([this] {
    const platform::PrivacyPopup::Texts& texts = platform::PrivacyPopup::ShownTexts();
    Say("privacy pop-up: %s (privacy policy %s)", texts.title.c_str(), texts.privacyPolicyLink.c_str());
    platform::PrivacyPopup::Accept();
    Say("privacy policy accepted");
  });
}

int PlaySession::Run(const std::filesystem::path& data) {
  engine::EngineOptions engineOptions;
  engineOptions.settings = engine::SqliteSettingsStore::Open(data / "settings.db");
  engineOptions.paths.persistentDataPath = data;
  engineOptions.paths.temporaryCachePath = data / "cache";
  engineOptions.paths.dataPath = std::filesystem::path(OVERTAKE_CONTENT_DIR) / "resources";
  engineOptions.paths.streamingAssetsPath = std::filesystem::path(OVERTAKE_CONTENT_DIR) / "streaming";
  engineOptions.randomSeed = options_.randomSeed;
  engineOptions.packageIdentifier = kPackageName;
  engine::Engine host(std::move(engineOptions));

  game::Layers::ApplyProjectLayerTable(host.GetLayers());
  content::RegisterTrackTemplates(host);
  content::RegisterVehicleTemplates(host);
  content::RegisterWorldTemplates(host);
  content::RegisterGameScenes(host);
  content::RegisterMenuScene(host);
  framework::InstallLoadHooks(host);
  InstallDevice();
  crosspromo::RegisterCrossPromoTypes(framework::TypeRegistry::Instance());
  if (!options_.adServer.empty()) PointAtTheAdServer();

  // The player's choices, saved as the garage and the level map would save them.
  if (options_.level) game::Values::level.SetValue(*options_.level);
  if (options_.vehicle) game::Values::vehicle.SetValue(*options_.vehicle);
  level_ = game::Values::level.Value();
  vehicle_ = game::Values::vehicle.Value();
  requiredDistance_ = game::Values::RequiredDistance();

  SubscribeToTheRun();
  subscriptions_.push_back(host.sceneLoaded.Subscribe([this](const std::string& scene) {
    if (scene.rfind("Game", 0) == 0) SubscribeToTheScene();
  }));

  const double cpuStart = CpuSeconds();
  host.Start("Menu");
  // Until the level map exists, the menu hands the current level over at once, as it does for a
  // new player's first run.
  game::LoadingSettings::numberLevel = level_;
  if (game::UserInterface* screens = game::UserInterface::Instance()) screens->FinalizePlay();

  const float limit = options_.seconds > 0.0f ? options_.seconds : kLongestRunSeconds;
  // Game time stops while the game is paused, so real time bounds the loop too.
  while (result_.empty() && engine::Time::GameTime() < limit && engine::Time::UnscaledTime() < limit + kPausedSlack &&
         !host.HasQuit()) {
    const bool tapping = options_.camera == CameraMode::Fixed && TapCameraSwitch();
    if (!tapping) {
      switch (options_.input) {
        case InputMode::Hold: finger_.Press(true); break;
        case InputMode::Release: finger_.Press(false); break;
        case InputMode::Auto: finger_.Press(driver_.Decide()); break;
      }
    }
    host.Step(kFrameSeconds);
    crossPromo_.AfterFrame();
    if (game::Police::present && !policeSeen_) {
      policeSeen_ = true;
      Say("police chase");
    }
    PressEndScreenButtons();
  }
  // Between runs, one cross-promotion interstitial.
  if (!options_.adServer.empty()) {
    crossPromo_.ShowInterstitial([&] {
      host.Step(kFrameSeconds);
      crossPromo_.AfterFrame();
    });
  }
  cpuSeconds_ = CpuSeconds() - cpuStart;

  const RunSummary summary = Summarise(host);
  subscriptions_.clear();
  host.Quit();
  // The settings of this run's ad server end with it.
  if (!options_.adServer.empty()) framework::ConfigTools::ResetConfigCache();
  platform::PrivacyPopup::SetShownHandler({});
  if (options_.json) {
    std::fputs(SummaryJson(summary).c_str(), out_);
  } else {
    if (!options_.quiet) std::fputs("\n", out_);
    std::fputs(SummaryText(summary).c_str(), out_);
  }
  return 0;
}

}  // namespace

int RunPlay(const PlayOptions& options, std::FILE* out) {
  const std::filesystem::path data =
      options.dataFolder.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataFolder);
  std::error_code error;
  std::filesystem::create_directories(data, error);
  if (error) {
    std::fprintf(stderr, "overtake: cannot create the data folder %s: %s\n", data.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  if (options.quiet || options.json) engine::Log::Instance().SetEcho(false);
  if (options.world == World::Lanes) return RunLanePlay(options, data, out);
  PlaySession session(options, out);
  return session.Run(data);
}

}  // namespace app
