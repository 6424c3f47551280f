#include "app/play_command.hpp"

#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/auto_driver.hpp"
#include "app/board_report.hpp"
#include "content/boards/game_boards.hpp"
#include "app/finger.hpp"
#include "app/cross_promo_report.hpp"
#include "app/lane_play.hpp"
#include "app/play_support.hpp"
#include "app/run_summary.hpp"
#include "content/gui/world_gui.hpp"
#include "app/screen_watcher.hpp"
#include "app/tapper.hpp"
#include "content/audio/sound_clips.hpp"
#include "content/scenes/game_scenes.hpp"
#include "content/scenes/menu_scene.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "src/crosspromo/cross_promo_types.hpp"
#include "engine/ui/ui.hpp"
#include "platform/ads/remote_config.hpp"
#include "platform/device/device_utils.hpp"
#include "platform/huawei/huawei_ads.hpp"
#include "platform/attribution/attribution_sdk.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "platform/device/device_utils.hpp"
#include "platform/firebase/firebase_analytics.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/sdk_stand_ins.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/interstitial_mechanism.hpp"
#include "src/monetization/sdk/rewarded_mechanism.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "platform/privacy/privacy_popup.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/qte/qte_display.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/tester_gui.hpp"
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

// The crash-barrier video board has no touch layer yet: the player declines it after this long.
constexpr float kBoardDelaySeconds = 2.0f;
// A run that has not ended after this long is stopped as a time limit (game seconds per run).
constexpr float kLongestRunSeconds = 1800.0f;
// Real seconds beyond the limit that paused screens may take before the player gives up.
constexpr float kPausedSlack = 60.0f;
// The player ends this long after the last run's map is closed.
constexpr float kEndDelaySeconds = 2.0f;
// Nothing printed and the bike not this much farther for this long (real seconds): the game is
// stuck.
constexpr float kStuckSeconds = 30.0f;
constexpr float kStuckDistance = 100.0f;
// The connectivity probe's address without an ad server: nothing listens there.
constexpr const char* kClosedProbeUrl = "http://127.0.0.1:9/";
// Real seconds a rewarded video of the device plays.
constexpr float kVideoSeconds = 3.0f;

// The game played from the menu by the headless player, over one or more runs.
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
  void SubscribeToTheScreens(engine::Engine& host);
  void DeclineTheVideoBoard();
  void Watch();
  void TapWhatTheScreenAsks();
  // `--qte S`: taps the reward event S real seconds after it shows.
  void TapTheRewardEvent();
  void BeginRun();
  void EndRun(const char* result);
  void RecordTheRunsEnd();
  RunRecord* Current() { return runs_.empty() ? nullptr : &runs_.back(); }
  RunSummary Summarise(engine::Engine& host) const;
  void PointAtTheAdServer();
  void PointTheConnectivityProbe();
  void InstallAdNetwork(engine::Engine& host);
  void SubscribeToTheSdk();
  void WatchTheSdk();
  void CloseCrossPromoViews();
  [[nodiscard]] bool RemoteHas(const std::string& key) const;

  const PlayOptions& options_;
  std::FILE* out_;
  std::vector<engine::Subscription> subscriptions_;
  AutoDriver driver_;
  Finger finger_;
  bool gameStarted_ = false;
  enum class CameraTap { Waiting, Down, Up, Done } cameraTap_ = CameraTap::Waiting;
  ScreenWatcher watcher_;
  BoardReport boards_{options_.hudSeconds};
  Tapper tapper_;
  std::vector<RunRecord> runs_;
  std::string stopReason_;  // "stuck" or "time_limit" when the player stops the game itself
  int vehicle_ = 0;
  float requiredDistance_ = 0.0f;
  int runsStarted_ = 0;
  int runsEnded_ = 0;
  float endAt_ = -1.0f;        // unscaled time at which the player ends
  float lastLineAt_ = 0.0f;    // unscaled time of the last line printed or of the bike's progress
  float lastDistance_ = 0.0f;  // the bike's distance at that progress
  float boardAt_ = -1.0f;
  bool declinedBoard_ = false;
  bool continueTried_ = false;  // Continue tapped on this game over
  float qteShownAt_ = -1.0f;    // real time the reward event's display showed
  float qteTappedAt_ = -1.0f;   // real time it was tapped
  bool qteTapLanding_ = false;  // the tap on the display goes down on the next frame
  bool policeSeen_ = false;
  bool runOpen_ = false;
  double cpuSeconds_ = 0.0;
  CrossPromoReport crossPromo_{[this](const std::string& line) { Say("%s", line.c_str()); }};
  std::string remoteConfigText_;   // the --remote-config file
  bool attributionSeen_ = false;
  bool testerPanelSeen_ = false;
  bool sdkWatched_ = false;
  std::string lastInterstitial_;    // placement of the latest interstitial asked for
  bool interstitialOpen_ = false;   // asked for and not yet closed or failed
  int continues_ = 0;
  int rewardedShown_ = 0;
  int interstitialsShown_ = 0;
  std::size_t webViewCalls_ = 0;
  std::size_t crashCalls_ = 0;
  float crossPromoCloseAt_ = -1.0f;  // real time to close the cross-promotion web view shown
  bool crossPromoRewarded_ = false;
};

void PlaySession::Say(const char* format, ...) {
  lastLineAt_ = engine::Time::UnscaledTime();
  if (options_.quiet || options_.json) return;
  va_list args;
  va_start(args, format);
  PrintEventLine(out_, engine::Time::UnscaledTime(), format, args);
  va_end(args);
}

void PlaySession::BeginRun() {
  RunRecord run;
  run.level = game::Values::level.Value();
  run.scene = engine::Engine::Current().ActiveSceneName();
  run.result = "time_limit";
  runs_.push_back(run);
  requiredDistance_ = game::Values::RequiredDistance();
  runOpen_ = true;
  continueTried_ = false;
  qteShownAt_ = -1.0f;
  qteTappedAt_ = -1.0f;
  qteTapLanding_ = false;
}

void PlaySession::EndRun(const char* result) {
  RunRecord* run = Current();
  if (!run) return;
  run->result = result;
  RecordTheRunsEnd();
}

// The run's score rounded as its end keeps it (the value it stores and sends, and its statistics
// show) and the distance ridden by then; taken again when the run really ends, since a game over
// may be continued.
void PlaySession::RecordTheRunsEnd() {
  RunRecord* run = Current();
  if (!run) return;
  if (const game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance())
    run->distance = bike->Distance();
  if (const game::PlayerVehicleControler* score = game::PlayerVehicleControler::Instance())
    run->score = engine::Mathf::RoundToInt(score->Score());
}

void PlaySession::SubscribeToTheRun() {
  using game::GameplayController;
  using game::PlayerVehicleController;
  subscriptions_.push_back(PlayerVehicleController::OnLevelStarted.Subscribe([this] {
    BeginRun();
    boards_.RunStarted();
    Say("level %d started", game::Values::level.Value());
  }));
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
    Say("level %d completed", game::Values::level.Value());
    EndRun("completed");
  }));
  subscriptions_.push_back(GameplayController::OnGameOver.Subscribe([this] {
    Say("game over");
    EndRun("game_over");
    continueTried_ = false;
  }));
  subscriptions_.push_back(game::Values::level.OnValueChange.Subscribe([this](int level) { Say("level saved %d", level); }));
}

// The run's instance notifications, once the game scene has created its objects.
void PlaySession::SubscribeToTheScene() {
  if (game::GameplayController* run = game::GameplayController::Instance()) {
    subscriptions_.push_back(run->eventStartGame.Subscribe([this] {
      Say("game started");
      gameStarted_ = true;
    }));
    subscriptions_.push_back(run->eventEndGame.Subscribe([this](game::GameplayController::EndGameType) {
      if (runOpen_) {
        RecordTheRunsEnd();
        runOpen_ = false;
        ++runsEnded_;
        Say("run ended");
        boards_.RunEnded();
      }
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

void PlaySession::SubscribeToTheScreens(engine::Engine& host) {
  subscriptions_.push_back(host.sceneLoaded.Subscribe([this](const std::string& scene) {
    Say("scene %s loaded", scene.c_str());
    if (scene.rfind("Game", 0) == 0) {
      SubscribeToTheScene();
      boards_.AttachToScene();
    }
  }));
  subscriptions_.push_back(sdk::SCSDK::VideoSuccessEvent.Subscribe([this] { Say("ad rewarded success"); }));
  subscriptions_.push_back(sdk::SCSDK::VideoCancelEvent.Subscribe([this] { Say("ad rewarded cancelled"); }));
  engine::Resources& assets = host.GetResources();
  if (auto* collected = assets.Load<game::Quests::Event>("Quests/DiamondsAquired")) {
    subscriptions_.push_back(collected->Invoked.Subscribe([this](int diamonds) {
      Say("collect %d diamonds", diamonds);
      if (RunRecord* run = Current()) run->diamonds += diamonds;
    }));
  }
  if (auto* continued = assets.Load<game::Quests::Event>("Quests/ContinueAfterCrash")) {
    subscriptions_.push_back(continued->Invoked.Subscribe([this](int) {
      Say("continued with %d lives", game::Conf::lives);
      ++continues_;
      if (RunRecord* run = Current()) run->result = "time_limit";  // the run goes on
    }));
  }
}

// The continue offer after a crash-barrier crash on the last life: the board has no touch
// layer, so the player declines it through the board's back command.
void PlaySession::DeclineTheVideoBoard() {
  game::GuiController* boards = game::GuiController::Instance();
  if (!boards || boards->actualBoard != game::GuiController::BoardType::VideoAds) {
    // Gone: the next such board is answered again.
    declinedBoard_ = false;
    boardAt_ = -1.0f;
    return;
  }
  if (declinedBoard_) return;
  if (boardAt_ < 0.0f) boardAt_ = engine::Time::UnscaledTime();
  if (engine::Time::UnscaledTime() - boardAt_ < kBoardDelaySeconds) return;
  declinedBoard_ = true;
  Say("continue offer declined");
  boards->ButtonAction(content::GameBoardButton(*boards, game::GuiController::BoardType::VideoAds, "Back"));
}

// Prints what the screens show as it changes.
void PlaySession::TapTheRewardEvent() {
  if (options_.qte < 0.0f) return;
  auto* display = dynamic_cast<game::QTE::BaseQTEDisplay*>(game::QTE::BaseQTEDisplay::Instance());
  const float now = engine::Time::RealtimeSinceStartup();
  if (!display || !display->GetGameObject().ActiveInHierarchy()) {
    if (qteTappedAt_ < 0.0f) qteShownAt_ = -1.0f;
    return;
  }
  if (qteShownAt_ < 0.0f) {
    qteShownAt_ = now;
    qteTappedAt_ = -1.0f;
  }
  // The tap went down through the touch input on the frame just stepped.
  if (qteTapLanding_) {
    qteTapLanding_ = false;
  } else {
    if (qteTappedAt_ >= 0.0f || now - qteShownAt_ < options_.qte || tapper_.Busy()) return;
    const engine::RectTransform* rect = display->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 at = engine::ScreenRectOf(*rect).Center();
    const engine::GameObject* hit = engine::EventSystem::RaycastTarget(at);
    if (!hit || hit->GetComponentInParent<game::QTE::BaseQTEDisplay>() != display) return;  // covered: not yet
    qteTappedAt_ = now;
    qteTapLanding_ = true;
    tapper_.TapAt(at);
    return;
  }
  const game::UserInterface* screens = game::UserInterface::Instance();
  const game::SOCore::IntVariable* multiplier = screens ? screens->rewardMultiplier : nullptr;
  Say("qte x%d", multiplier ? multiplier->Value() : 1);
}

void PlaySession::Watch() {
  for (const std::string& line : watcher_.Poll()) Say("%s", line.c_str());
  for (const std::string& line : boards_.Poll()) Say("%s", line.c_str());
}

void PlaySession::TapWhatTheScreenAsks() {
  // The next run replaces the game scene: its statistics are read first.
  if (tapper_.Busy() || endAt_ >= 0.0f || boards_.StatisticsPending()) return;
  game::UserInterface* screens = game::UserInterface::Instance();
  if (!screens) return;
  const bool runsRemain = runsStarted_ < options_.runs;
  std::vector<const char*> wanted = {"PopUpOk", "MapClose", "QuestsClose"};
  // With `--qte`, Collect waits for the multiplied collect: pressed only once its video failed.
  const bool collectAllowed = options_.qte < 0.0f ||
                              (qteTappedAt_ >= 0.0f && engine::Time::RealtimeSinceStartup() - qteTappedAt_ > 1.5f &&
                               !game::Services::VideoProcess());
  if (collectAllowed) wanted.push_back("Collect");
  if (runsRemain) {
    wanted.push_back("Play");
    wanted.push_back("PlayChase");  // the Play button of every fifth level
  }
  const int level = game::Values::level.Value();
  switch (options_.gameOver) {
    case GameOverPolicy::Wait:
      if (level <= 1) wanted.push_back("Menu");
      break;
    case GameOverPolicy::Menu: wanted.push_back("Menu"); break;
    case GameOverPolicy::Restart: wanted.push_back(runsRemain ? "Restart" : "Menu"); break;
    case GameOverPolicy::Continue:
      if (level > 1) {
        if (!continueTried_) wanted.push_back("Continue");
      } else {
        wanted.push_back("Menu");
      }
      break;
  }
  for (const char* name : wanted) {
    const Tapper::Readiness ready = tapper_.Ready(name);
    if (ready == Tapper::Readiness::NotYet) continue;
    if (ready == Tapper::Readiness::Covered) {
      Say("stuck: %s is shown but covered", name);
      stopReason_ = "stuck";
      return;
    }
    const std::string button(name);
    if (button == "MapClose" && !screens->Restarting() && runsEnded_ >= options_.runs)
      endAt_ = engine::Time::UnscaledTime() + kEndDelaySeconds;
    if (button == "Play" || button == "PlayChase" || button == "Restart") {
      ++runsStarted_;
      if (button == "Restart" && runOpen_) {
        runOpen_ = false;
        ++runsEnded_;
      }
    }
    if (button == "Continue") continueTried_ = true;
    Say("tap %s", name);
    tapper_.Tap(name);
    return;
  }
}

RunSummary PlaySession::Summarise(engine::Engine& host) const {
  RunSummary summary;
  summary.vehicle = vehicle_;
  summary.randomSeed = options_.randomSeed;
  summary.runs = runs_;
  if (!stopReason_.empty() && !summary.runs.empty() && summary.runs.back().result == "time_limit")
    summary.runs.back().result = stopReason_;
  const RunRecord* last = summary.runs.empty() ? nullptr : &summary.runs.back();
  summary.level = last ? last->level : game::Values::level.Value();
  summary.result = last ? last->result : (stopReason_.empty() ? "time_limit" : stopReason_);
  if (!stopReason_.empty() && stopReason_ == "stuck") summary.result = "stuck";
  summary.requiredDistance = requiredDistance_ > 0.0f ? requiredDistance_ : game::Values::RequiredDistance();
  if (const game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance())
    summary.distance = bike->Distance();
  if (const game::PlayerVehicleControler* score = game::PlayerVehicleControler::Instance())
    summary.score = engine::Mathf::RoundToInt(score->Score());  // as the run's end rounds it
  if (const game::CoinsManager* wallet = game::CoinsManager::Instance()) {
    summary.coins = wallet->coinsAmountInGame;
    summary.wallet = wallet->coinsAmount;
  }
  summary.coinsGranted = boards_.CoinsGranted();
  summary.lives = game::Conf::lives;
  const engine::Clock& clock = host.GetClock();
  summary.gameSeconds = clock.Time();
  summary.frames = clock.FrameCount();
  summary.cpuSeconds = cpuSeconds_;
  summary.crossPromoJson = crossPromo_.JsonMembers();
  for (const content::SoundClipRecord& record : content::SoundClips())
    if (const engine::AudioClip* clip = host.GetResources().Load<engine::AudioClip>(record.path); clip && clip->Plays() > 0)
      summary.sounds.emplace_back(clip->Name(), clip->Plays());
  summary.continues = continues_;
  summary.rewardedVideos = rewardedShown_;
  summary.interstitials = interstitialsShown_;
  if (const auto analytics = platform::FirebaseAnalytics::Installed())
    summary.analyticsEvents = static_cast<int>(analytics->Sent().size());
  return summary;
}

bool PlaySession::RemoteHas(const std::string& key) const {
  for (const auto& [name, value] : options_.remote)
    if (name == key) return true;
  return remoteConfigText_.find("\"" + key + "\"") != std::string::npos;
}

// The device's ad network, remote configuration and analytics, as the options ask.
void PlaySession::InstallAdNetwork(engine::Engine& host) {
  platform::MediationSdk& network = platform::MediationSdk::Of(host);
  network.fill = options_.ads != AdsPolicy::NoFill;
  network.displayFails = options_.ads == AdsPolicy::Fail;
  network.rewardedFill = options_.video != VideoPolicy::None;
  network.closeEarly = options_.video == VideoPolicy::Close;
  network.videoSeconds = kVideoSeconds;
  if (const auto maker = platform::HuaweiAds::Installed()) {
    maker->fill = network.fill;
    maker->videoFill = network.rewardedFill;
    maker->displayFails = network.displayFails;
    maker->closeEarly = network.closeEarly;
    maker->videoSeconds = kVideoSeconds;
  }
  if (options_.phoneMaker)
    if (const auto device = platform::DeviceUtils::Installed()) device->hmsOnly = true;
  platform::AttributionSdk& attribution = platform::AttributionSdk::Of(host);
  switch (options_.attribution) {
    case AttributionPolicy::Organic: attribution.conversionData = R"({"af_status":"Organic"})"; break;
    case AttributionPolicy::Paid: attribution.conversionData = R"({"af_status":"Non-organic","media_source":"stand_in_network","campaign":"stand_in_campaign"})"; break;
    case AttributionPolicy::None: attribution.conversionData.reset(); break;
  }
  platform::RemoteConfig& remote = platform::RemoteConfig::Of(host);
  if (!options_.remoteConfigFile.empty()) {
    remote.answer = platform::RemoteConfig::Answer::Json;
    remote.rawJson = remoteConfigText_;
  }
  for (const auto& [key, value] : options_.remote) remote.Set(key, value);
  if (const auto analytics = platform::FirebaseAnalytics::Installed()) {
    analytics->SetSentHandler([this](const platform::FirebaseAnalytics::Event& event) {
      std::string line = "analytics " + event.name;
      for (const auto& [key, value] : event.parameters) line += " " + key + "=" + value;
      Say("%s", line.c_str());
    });
    analytics->SetPropertyHandler(
        [this](const std::string& name, const std::string& value) { Say("analytics property %s=%s", name.c_str(), value.c_str()); });
  }
  // A returning user whose stored answers deny analytics and profiling.
  if (options_.consent == ConsentPolicy::Deny) {
    const std::pair<const char*, int> answers[] = {{"PrivacyPolicy", 1}, {"Analytics", 2}, {"Profiling", 2}, {"Over16YearsOld", 1}};
    for (const auto& [kind, status] : answers) host.GetSettings().SetInt(std::string("consent_status_") + kind, status);
  }
}

// What the SDK reports before and while it starts.
void PlaySession::SubscribeToTheSdk() {
  subscriptions_.push_back(sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Subscribe([this] {
    const sdk::FirebaseRemoteConfig* remote = sdk::FirebaseRemoteConfig::Instance();
    Say("remote config fetched %zu values", remote ? remote->Count() : std::size_t{0});
  }));
  subscriptions_.push_back(sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Subscribe([this] { Say("remote config failed"); }));
  subscriptions_.push_back(sdk::SCSDK::InitializationStartEvent.Subscribe([this] { Say("ads provider started"); }));
  subscriptions_.push_back(sdk::SCSDK::InterstitialCloseEvent.Subscribe([this] {
    interstitialOpen_ = false;
    Say("ad interstitial closed");
  }));
  subscriptions_.push_back(game::Services::OnInterstitialRequested.Subscribe([this](const char* placement) {
    lastInterstitial_ = placement;
    interstitialOpen_ = true;
    Say("ad interstitial requested %s", placement);
  }));
}

// Once the SDK's mechanisms exist: their outcomes by placement, and attribution's start.
void PlaySession::WatchTheSdk() {
  if (!sdkWatched_) {
    sdk::RewardedMechanism* rewarded = sdk::SCSDK::Rewarded();
    sdk::InterstitialMechanism* interstitials = sdk::SCSDK::Interstitials();
    if (!rewarded || !interstitials) return;
    sdkWatched_ = true;
    subscriptions_.push_back(rewarded->VideoDisplayEvent.Subscribe([this](const std::string& placement) {
      ++rewardedShown_;
      Say("ad rewarded shown %s", placement.c_str());
    }));
    subscriptions_.push_back(rewarded->VideoFailEvent.Subscribe([this](const std::string& placement) {
      Say("ad rewarded failed %s", placement.c_str());
    }));
    subscriptions_.push_back(interstitials->InterstitialDisplayEvent.Subscribe([this](const std::string& placement) {
      ++interstitialsShown_;
      Say("ad interstitial shown %s", placement.c_str());
    }));
    subscriptions_.push_back(interstitials->InterstitialFailEvent.Subscribe([this] {
      interstitialOpen_ = false;
      Say("ad interstitial failed %s", lastInterstitial_.c_str());
    }));
  }
  if (!testerPanelSeen_ && sdk::TesterGUI::Instance()) {
    testerPanelSeen_ = true;
    Say("tester panel created");
  }
  // The crash-reporting wrapper's collection switch, as the SDK sets it.
  const std::vector<platform::NativeCall>& calls = platform::NativeBridge::Calls();
  for (; crashCalls_ < calls.size(); ++crashCalls_) {
    const platform::NativeCall& call = calls[crashCalls_];
    if (call.className == platform::kCrashlyticsClass && call.method == "setCrashlyticsCollectionEnabled")
      Say("crash collection %s", platform::FlagOf(platform::ArgAt(call.args, 0)) ? "on" : "off");
  }
  if (!attributionSeen_ && sdk::SCSDK::Attribution()) {
    attributionSeen_ = true;
    Say("attribution started");
  }
}

// Cross-promotion ads the SDK's mechanisms show: the viewer closes an interstitial after 2 s
// and a rewarded ad at the video's end (or halfway with --video close).
void PlaySession::CloseCrossPromoViews() {
  if (options_.adServer.empty()) return;
  using platform::crosspromotion::WebViews;
  const std::vector<platform::NativeCall>& calls = platform::NativeBridge::Calls();
  const float now = engine::Time::RealtimeSinceStartup();
  for (; webViewCalls_ < calls.size(); ++webViewCalls_) {
    const platform::NativeCall& call = calls[webViewCalls_];
    if (call.className == WebViews::kInterstitialClass && call.method == "ShowInterstitial") {
      crossPromoCloseAt_ = now + 2.0f;
      crossPromoRewarded_ = false;
    } else if (call.className == WebViews::kRewardedClass && call.method == "ShowRewarded") {
      crossPromoCloseAt_ = now + (options_.video == VideoPolicy::Close ? kVideoSeconds * 0.5f : kVideoSeconds);
      crossPromoRewarded_ = true;
    }
  }
  if (crossPromoCloseAt_ < 0.0f || now < crossPromoCloseAt_) return;
  crossPromoCloseAt_ = -1.0f;
  WebViews& views = WebViews::Of(engine::Engine::Current());
  if (crossPromoRewarded_) {
    views.CloseRewarded(options_.video == VideoPolicy::Watch ? "True" : "False");
  } else {
    views.CloseInterstitial();
  }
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

// The SDK's connectivity probe asks the ad server's banner page when there is a server, and
// otherwise a port on this machine that nothing listens on (the player never goes online).
void PlaySession::PointTheConnectivityProbe() {
  std::shared_ptr<framework::Config> config = framework::ConfigTools::LoadConfig();
  framework::PropertyTree* settings = config ? config->GetPropertyTree("SCSDK") : nullptr;
  if (settings == nullptr) return;
  std::string url = kClosedProbeUrl;
  if (!options_.adServer.empty()) {
    url = options_.adServer;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/assets/banner.html";
  }
  settings->AddOrUpdateProperty("connectivityProbeUrl", url);
}

// The phone's stand-ins: its locale, and a privacy pop-up that the rider accepts as soon as it
// shows (it shows only while the consent is not yet stored).
void PlaySession::InstallDevice() {
  InstallPhoneStandIns();
  if (!options_.locale.empty()) {
    const std::size_t dash = options_.locale.find('-');
    platform::DeviceLocale::Set(platform::LocaleInfo{
        options_.locale.substr(0, dash), dash == std::string::npos ? std::string() : options_.locale.substr(dash + 1)});
  }
  platform::PrivacyPopup::SetShownHandler([this] {
    const platform::PrivacyPopup::Texts& texts = platform::PrivacyPopup::ShownTexts();
    Say("privacy pop-up: %s (privacy policy %s)", texts.title.c_str(), texts.privacyPolicyLink.c_str());
    // The kinds still undecided that the consent service asks for.
    std::string kinds;
    if (auto* consent = framework::Core::GetService<framework::ConsentService>()) {
      for (framework::ConsentType kind : framework::kConsentPriority) {
        if (!framework::HasAnyFlag(consent->SupportedConsentTypes(), kind) || kind == framework::ConsentType::AdvertisingIdentifier ||
            consent->GetConsentStatus(kind) != framework::ConsentStatus::Unknown)
          continue;
        kinds += (kinds.empty() ? "" : " ") + framework::EnumToString(kind);
      }
    }
    Say("consent asked %s", kinds.c_str());
    if (options_.consent == ConsentPolicy::Wait) return;
    platform::PrivacyPopup::Accept();
    Say("privacy policy accepted");
  });
}

int PlaySession::Run(const std::filesystem::path& data) {
  if (!options_.remoteConfigFile.empty()) {
    // A folder (or a device) opens like a file but holds no configuration.
    std::error_code error;
    if (!std::filesystem::is_regular_file(options_.remoteConfigFile, error)) {
      std::fprintf(stderr, "overtake: cannot read the remote configuration %s: not a regular file\n",
                   options_.remoteConfigFile.c_str());
      return 2;
    }
    std::ifstream in(options_.remoteConfigFile, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      std::fprintf(stderr, "overtake: cannot read the remote configuration %s\n", options_.remoteConfigFile.c_str());
      return 2;
    }
    remoteConfigText_ = text.str();
  }
  engine::EngineOptions engineOptions = GameEngineOptions(data, options_.randomSeed);
  // The phone maker's store builds carry its suffix.
  if (options_.phoneMaker) engineOptions.packageIdentifier += ".huawei";
  engine::Engine host(std::move(engineOptions));
  RegisterGameContent(host);
  InstallDevice();
  if (!options_.adServer.empty()) PointAtTheAdServer();
  PointTheConnectivityProbe();

  InstallAdNetwork(host);
  SubscribeToTheSdk();

  // The player's choices, saved as the garage and the level map would save them.
  if (options_.level) game::Values::level.SetValue(*options_.level);
  // The bike asked for is owned, so the garage offers Play with it.
  if (options_.vehicle) {
    game::Values::vehicleUnlocked[static_cast<std::size_t>(*options_.vehicle)].SetValue(true);
    game::Values::vehicle.SetValue(*options_.vehicle);
  }
  vehicle_ = game::Values::vehicle.Value();

  SubscribeToTheScreens(host);
  SubscribeToTheRun();
  // A new player's first run starts by itself.
  if (game::Values::level.Value() == 1) ++runsStarted_;

  const double cpuStart = CpuSeconds();
  host.Start("Menu");
  watcher_.Attach(host);
  tapper_.Attach(host);
  if (auto* consent = framework::Core::GetService<framework::IConsentService>()) {
    subscriptions_.push_back(consent->ConsentStatusChanged().Subscribe([this](framework::ConsentType kind, framework::ConsentStatus status) {
      Say("consent %s %s", framework::EnumToString(kind).c_str(), framework::EnumToString(status).c_str());
    }));
  }

  const float limit = (options_.seconds > 0.0f ? options_.seconds : kLongestRunSeconds * static_cast<float>(options_.runs));
  while (stopReason_.empty() && !host.HasQuit()) {
    const float now = engine::Time::UnscaledTime();
    // At the end, an interstitial on its way is let close (up to 10 s).
    if (endAt_ >= 0.0f && now >= endAt_ && !boards_.StatisticsPending() && (!interstitialOpen_ || now >= endAt_ + 10.0f)) break;
    if (engine::Time::GameTime() >= limit || now >= limit + kPausedSlack) {
      stopReason_ = "time_limit";
      break;
    }
    // A bike that rides on is not stuck, even when nothing is printed (following a slow car).
    if (const game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance()) {
      if (bike->Distance() < lastDistance_) lastDistance_ = bike->Distance();  // a new run's bike
      if (bike->Distance() > lastDistance_ + kStuckDistance) {
        lastDistance_ = bike->Distance();
        lastLineAt_ = now;
      }
    }
    if (now - lastLineAt_ >= kStuckSeconds) {
      Say("stuck: nothing happened for %.0f s", static_cast<double>(kStuckSeconds));
      stopReason_ = "stuck";
      break;
    }
    const bool tapping = options_.camera == CameraMode::Fixed && TapCameraSwitch();
    if (!tapping) {
      switch (options_.input) {
        case InputMode::Hold: finger_.Press(true); break;
        case InputMode::Release: finger_.Press(false); break;
        case InputMode::Auto: finger_.Press(driver_.Decide()); break;
      }
    }
    tapper_.BeforeFrame();
    host.Step(kFrameSeconds);
    crossPromo_.AfterFrame();
    WatchTheSdk();
    CloseCrossPromoViews();
    if (game::Police::present && !policeSeen_) {
      policeSeen_ = true;
      Say("police chase");
    }
    DeclineTheVideoBoard();
    Watch();
    TapTheRewardEvent();
    TapWhatTheScreenAsks();
  }
  // Between runs, one cross-promotion interstitial, unless the SDK's mechanisms take turns with
  // cross-promotion (a remote interval is set).
  if (!options_.adServer.empty() && !RemoteHas("VundInterstitialInterval") && !RemoteHas("VundRewardedInterval")) {
    crossPromo_.ShowInterstitial([&] {
      host.Step(kFrameSeconds);
      crossPromo_.AfterFrame();
    });
  }
  cpuSeconds_ = CpuSeconds() - cpuStart;

  const RunSummary summary = Summarise(host);
  subscriptions_.clear();
  host.Quit();
  // The settings of this run's ad server and probe end with it.
  framework::ConfigTools::ResetConfigCache();
  platform::PrivacyPopup::SetShownHandler({});
  PrintSummary(out_, options_, SummaryJson(summary), SummaryText(summary));
  return summary.result == "stuck" ? 3 : 0;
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
