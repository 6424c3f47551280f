/*
 * Assembles a playable level in code and registers one such scene for each game level.
 * RegisterGameScenes runs first: it puts the templates and quest channels into the engine and
 * stores a builder per scene. When a scene is built, BuildGameScene creates the long-lived objects
 * and the track, then the run hubs, services, HUD, world GUI, effects and cameras. The local
 * helpers create objects by name, add components and fill in the references between them. Creation
 * order matters, since some pieces rely on others made earlier.
 */
#include "content/scenes/game_scenes.hpp"

#include "content/world/world_templates.hpp"

#include "content/gui/gui_templates.hpp"
#include "content/gui/world_gui.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "content/boards/game_boards.hpp"
#include "content/effects/effect_templates.hpp"
#include "content/effects/quality_switches.hpp"
#include "content/scenes/menu_scene.hpp"
#include "content/scenes/singleton_templates.hpp"
#include "content/track/track_templates.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "src/economy/coins_manager.hpp"
#include "content/scenes/quest_set.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/foundation/scenes/scene_type.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/game_events.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/gameplay/life_lost_info.hpp"
#include "src/run/gameplay/lifes.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/input/tutorial.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/run/presentation/camera_settings.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/engine_sound.hpp"
#include "src/run/presentation/stunt_button.hpp"
#include "src/screens/button_effect.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/hud.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/screens/timers_controller.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/quests/no_damage_checker.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/world/garage.hpp"
#include "src/world/garage_rotation.hpp"

namespace content {

namespace {

using engine::GameObject;

// The quests' event channels that the driving-event panel raises.
constexpr const char* kOvertakenChannel = "Quests/Overtaken";
constexpr const char* kNearMissChannel = "Quests/NearMiss";
constexpr const char* kOneWheelChannel = "Quests/OneWheel";
constexpr const char* kComboChannel = "Quests/Combo";
// The channel of a level completed without a collision.
constexpr const char* kNoDamageChannel = "Quests/LevelCompleatedWithNoDamage";

// Loads from the current engine's resources. The paths used here are among those
// RegisterGameScenes passes to QuestChannel, so a new channel has to be added to that list as
// well.
game::Quests::Event* Channel(const char* path) {
  return engine::Engine::Current().GetResources().Load<game::Quests::Event>(path);
}

// The text goes on a child named Label while the element itself is returned, so moving or hiding
// the element takes its text along.
GameObject* PanelElement(const char* elementName, engine::Transform& panel) {
  GameObject* element = GameObject::Create(elementName, &panel);
  GameObject::Create("Label", &element->GetTransform())->AddComponent<engine::Text>();
  return element;
}

// The panel's fader sits on a child, so that hiding the panel does not switch the events off.
void BuildEventPanel(GameObject& gui) {
  GameObject* root = GameObject::Create("GameEvents", &gui.GetTransform());
  GameObject* panel = GameObject::Create("Panel", &root->GetTransform());
  panel->AddComponent<engine::CanvasGroup>();
  auto* fader = panel->AddComponent<game::AlphaAnim>();
  // The events component takes the fader by reference because the two sit on different objects.
  // The icon, name, combo, reward and fill are made under the faded panel, so they fade together.
  auto* events = root->AddComponent<game::GameEvents>();
  events->anim = fader;
  events->icon = PanelElement("Icon", panel->GetTransform());
  events->name = PanelElement("Name", panel->GetTransform());
  events->combo = PanelElement("Combo", panel->GetTransform());
  events->reward = PanelElement("Reward", panel->GetTransform());
  events->fill = GameObject::Create("Fill", &panel->GetTransform())->AddComponent<engine::Image>();
  events->overtaken = Channel(kOvertakenChannel);
  events->nearMiss = Channel(kNearMissChannel);
  events->oneWheel = Channel(kOneWheelChannel);
  events->comboEvent = Channel(kComboChannel);
}

// Night falls in the last two scenes.
engine::Color AmbientLight(int gameScene) {
  // Scenes 1 to 3 get the neutral 0.45 grey. Scenes 4 and 5 get the darker light, whose blue of
  // 0.2 exceeds its red and green of 0.12.
  return gameScene >= 4 ? engine::Color{0.12f, 0.12f, 0.2f, 1.0f} : engine::Color{0.45f, 0.45f, 0.45f, 1.0f};
}

// The first level's hint: green for "TAP & HOLD", orange for "RELEASE".
constexpr engine::Color kTapAndHoldColor{0.3f, 0.85f, 0.35f, 1.0f};
constexpr engine::Color kReleaseColor{1.0f, 0.6f, 0.15f, 1.0f};

// Uses the same split as the event panel: the Tutorial component sits on the overlay, while the
// canvas group and fader sit on the Content child, so fading the hint leaves the object that runs
// it alone.
void BuildTutorial(GameObject& gui) {
  GameObject* overlay = GameObject::Create("Tutorial", &gui.GetTransform());
  GameObject* content = GameObject::Create("Content", &overlay->GetTransform());
  content->AddComponent<engine::CanvasGroup>();
  content->AddComponent<game::AlphaAnim>();
  GameObject::Create("Label", &content->GetTransform())->AddComponent<engine::Text>();
  GameObject* hand = GameObject::Create("Hand", &content->GetTransform());
  GameObject* circle = GameObject::Create("Circle", &content->GetTransform());
  circle->AddComponent<engine::Image>();
  auto* tutorial = overlay->AddComponent<game::Tutorial>();
  // The order counts, as the list carries no names: index 0 is the tap-and-hold colour and index 1
  // the release colour.
  tutorial->colors = {kTapAndHoldColor, kReleaseColor};
  tutorial->hand = &hand->GetTransform();
  tutorial->circle = &circle->GetTransform();
}

void BuildStuntButton(GameObject& gui) {
  GameObject* button = GameObject::Create("StuntButton", &gui.GetTransform());
  auto* box = button->AddComponent<engine::BoxCollider>();
  // As a trigger the box can be hit by a touch test without pushing physics bodies around. It is
  // one unit square and a tenth of a unit deep.
  box->isTrigger = true;
  box->size = {1.0f, 1.0f, 0.1f};
  // Pressed, the button shrinks a little; released, it takes its scale back.
  button->AddComponent<game::ButtonEffect>()->scaleMultiplier = 0.9f;
  button->AddComponent<game::ButtonObserver>();
  auto* stunt = button->AddComponent<game::StuntButton>();
  // The two looks of the button are separate children handed to the stunt component, which can
  // then switch between them without touching the collider on the parent.
  stunt->activeTexture = GameObject::Create("Active", &button->GetTransform());
  stunt->inactiveTexture = GameObject::Create("Inactive", &button->GetTransform());
}

// Hangs the HUD pieces under one GuiController object. That object and its controller are created
// first because the rest take its transform as their parent.
void BuildHud() {
  GameObject* gui = GameObject::Create("GuiController");
  gui->AddComponent<game::GuiController>();
  gui->AddComponent<game::TimersController>();
  gui->AddComponent<game::LoadingAnimation>();

  GameObject* lifes = GameObject::Create("Lifes", &gui->GetTransform());
  auto* row = lifes->AddComponent<game::Lifes>();
  // Fills the row in order, Life0 to Life3 with the present count of 4, so an icon's index in
  // elements matches the number in its name.
  for (int i = 0; i < kLifeIcons; ++i)
    row->elements.emplace_back(GameObject::Create("Life" + std::to_string(i), &lifes->GetTransform()));

  GameObject* banner = GameObject::Create("LifeLostInfo", &gui->GetTransform());
  GameObject* bannerText = GameObject::Create("LifeLostBanner", &banner->GetTransform());
  // The component stays on the outer object and is given the child to show or hide, so hiding the
  // banner does not switch off the code that brings it back.
  banner->AddComponent<game::LifeLostInfo>()->lifeLostInfoParent = bannerText;
  BuildEventPanel(*gui);
  BuildTutorial(*gui);
  BuildStuntButton(*gui);
  GameObject::Create("HUD", &gui->GetTransform())->AddComponent<game::HUD>();
}

// The garage stand and its turntable, shown on the vehicle board only.
void BuildGarage() {
  GameObject* garage = GameObject::Create("Garage");
  garage->AddComponent<game::Garage>();
  GameObject* stand = GameObject::Create("Turntable", &garage->GetTransform());
  stand->AddComponent<game::GarageRotation>();
}

void BuildCameras() {
  GameObject* camera = GameObject::Create("MainCamera");
  // The lane world gives its camera the same tag, so a lookup by this tag works in both kinds of
  // scene.
  camera->SetTag("CarCamera");
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<game::CameraController>();
  camera->AddComponent<game::CameraSettings>();
  auto* switcher = GameObject::Create("CameraSwitcher")->AddComponent<game::CameraSwitcher>();
  // The vehicle board is the one entry in this table, and it is also the board on which the garage
  // stand is shown.
  switcher->appStatesStruct = {{game::GuiController::BoardType::ChooseVehicle, true}};
}

void BuildServices() {
  GameObject* economy = GameObject::Create("Economy");
  economy->AddComponent<game::VehicleUpgrades>();
  economy->AddComponent<game::CoinsManager>();
  economy->AddComponent<game::UpgradesController>();
  economy->AddComponent<game::TimeOffersController>();
  economy->AddComponent<game::CoinsShop>();
  auto* noDamage = economy->AddComponent<game::Quests::NoDamageChecker>();
  // The checker gets its channel from QuestChannel with the same path that is used at
  // registration, so both sides name one channel.
  noDamage->levelCompleatedWithNoDamage = QuestChannel(engine::Engine::Current(), kNoDamageChannel);
  GameObject::Create("PluginsBinding")->AddComponent<game::PluginsBinding>();
}

}  // namespace

// Runs each time the scene is built. The steps follow their dependencies, so check what a piece
// looks up on creation before moving its line.
void BuildGameScene(int gameScene, RoadPopulation population) {
  BuildSingletons();
  BuildScenesManager();
  CreateTrack(gameScene);

  GameObject* run = GameObject::Create("Gameplay");
  run->AddComponent<game::PlayerCarsManager>();
  run->AddComponent<game::GameplayController>();
  run->AddComponent<game::GameplayState>();
  run->AddComponent<game::PowerUpsManagerNew>();
  // Built after the run controller, whose creation loads the bike the engine sound follows.
  GameObject::Create("EngineSound")->AddComponent<game::EngineSound>();
  // With None the road stays empty, but the run hubs, HUD, effects and cameras are built just the
  // same. Code that reads traffic or coins must therefore cope with their absence.
  if (population == RoadPopulation::TrafficAndCoins) {
    CreateTraffic();
    CreateCoins();
  }

  BuildServices();
  BuildHud();
  GameObject::Create("InputReceiver")->AddComponent<game::InputReceiver>();
  BuildWorldGui();
  BuildGameBoards();
  GameObject::Create("Skidmarks")->AddComponent<engine::SkidMarkBuilder>();
  BuildEffects();
  BuildQualitySwitches();
  BuildCameras();
  // This is the local function above, which takes no arguments and makes the stand. The overload
  // that takes the main panel and the screen controller builds the garage's canvas controls
  // instead.
  BuildGarage();
  // The light belongs to an engine module and not to an object of the scene, so it is written on
  // every build. A day scene opened after scene 5 thus gets its grey back.
  engine::Engine::Current().GetModule<engine::RenderSettings>().ambientLight = AmbientLight(gameScene);
}

void RegisterGameScenes(engine::Engine& engine, RoadPopulation population) {
  // Templates and textures are registered before the scenes, so whatever a builder instantiates by
  // path is already known when the first scene is built.
  RegisterGuiTemplates(engine);
  KeepGuiApart(engine);
  RegisterSingletonTemplates(engine);
  RegisterEffectTemplates(engine);
  RegisterQualityTextures(engine);
  for (const char* channel : {kOvertakenChannel, kNearMissChannel, kOneWheelChannel, kComboChannel, kNoDamageChannel})
    QuestChannel(engine, channel);
  // The loop number serves both as the SceneType value and as the argument of BuildGameScene, so
  // the game scenes must keep the values from 1 to kGameSceneCount. The builder captures both
  // values by copy because it runs after this function has returned.
  for (int scene = 1; scene <= game::kGameSceneCount; ++scene)
    engine.RegisterScene(std::string(game::SceneTypeName(static_cast<game::SceneType>(scene))),
                         [scene, population] { BuildGameScene(scene, population); });
}

}  // namespace content
