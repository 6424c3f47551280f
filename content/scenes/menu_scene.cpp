/*
 * Registers the menu scene's assets and assembles its screens in code. RegisterMenuScene stores
 * templates, themes, variables and quest channels under path constants, and the builders later
 * load them by the same constants, so registration has to run before the scene is built.
 * BuildUserInterface puts the panels under one canvas, binds their buttons to the screen
 * controller or to the panel they close, and finally hands the controller its pointers to panels,
 * channels and variables. The reward variables are loaded by path both there and for the reward
 * event, so both sides work on the same instances.
 */
#include "content/scenes/menu_scene.hpp"

#include <memory>
#include <string>

#include "content/boards/menu_boards.hpp"
#include "content/scenes/canvas_kit.hpp"
#include "content/scenes/garage_screen.hpp"
#include "content/scenes/quest_set.hpp"
#include "content/scenes/reward_qte.hpp"
#include "content/scenes/singleton_templates.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/monetization/bridge/services.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/screens/hud/head_up_display.hpp"
#include "src/screens/hud/notifications.hpp"
#include "src/screens/hud/ui_additional_points.hpp"
#include "src/screens/map/level_display.hpp"
#include "src/screens/map/map.hpp"
#include "src/screens/map/map_element.hpp"
#include "src/screens/pop_up.hpp"
#include "src/screens/user_interface.hpp"
#include "src/touchui/scroll_rect_snapping.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;

// Paths used on both sides: RegisterMapTemplates stores the assets under them and the builders
// load them again. Going through the constants keeps the two in step.
constexpr const char* kStagesCount = "Screens/StagesCount";
constexpr const char* kRewardVariable = "Screens/RewardVariable";
constexpr const char* kRewardMultiplier = "Screens/RewardMultiplier";
constexpr const char* kMapColors = "Screens/MapColors";
constexpr const char* kLineTemplate = "Screens/Map/Line";
constexpr const char* kPointTemplate = "Screens/Map/Point";
// The position in this list pairs a path with a name in RegisterMapTemplates, and it also sets the
// order of the level display's data. A further stage needs an entry here, a name there and a
// higher loop bound.
constexpr const char* kStageThemes[] = {"Screens/Stages/City", "Screens/Stages/Desert", "Screens/Stages/Coast"};

// The quests' channels that the screen flow raises.
constexpr const char* kFlowChannels[] = {"Quests/VehicleUpgraded", "Quests/DiamondsAquired",
                                         "Quests/ContinueAfterCrash", "Quests/RewardMultiplied",
                                         "Quests/LevelCompleted"};

// Looks up the engine that is current at the moment of the call, so it works while a scene or
// template is being built. The registering functions use the engine they are given instead.
engine::Resources& Assets() { return engine::Engine::Current().GetResources(); }

using canvas_kit::Child;
using canvas_kit::FilledImage;
using canvas_kit::Group;
using canvas_kit::Label;
using canvas_kit::MakeButton;
using canvas_kit::MakePanel;
using canvas_kit::Rect;

// The parts that lines and points have in common. It loads the shared colours, so it may run only
// after they are registered; it is called from inside the template functions, which run when a
// template is instantiated.
void ElementParts(GameObject& object, game::MapElement& element, Vector2 size) {
  Rect(object, {}, size);
  element.image = object.AddComponent<engine::Image>();
  element.colors = Assets().Load<game::MapColors>(kMapColors);
}

// Nothing is created on the canvas here: the templates are stored as functions that build a fresh
// object when run.
void RegisterMapTemplates(engine::Engine& engine) {
  engine.GetResources().RegisterAsset(kMapColors, std::make_shared<game::MapColors>());
  engine.GetResources().RegisterTemplate(kLineTemplate, [] {
    GameObject& root = *GameObject::Create("Line");
    auto* line = root.AddComponent<game::MapElement>();
    ElementParts(root, *line, {40, 12});
    // Half the width of 40 given above, just as the point's 30 below is half of its 60.
    line->length = 20.0f;
    line->offset = 30.0f;
    return &root;
  });
  engine.GetResources().RegisterTemplate(kPointTemplate, [] {
    GameObject& root = *GameObject::Create("Point");
    auto* point = root.AddComponent<game::MapPoint>();
    ElementParts(root, *point, {60, 60});
    point->length = 30.0f;
    point->rotateable = false;
    point->offset = 40.0f;
    // The marks lie on top of each other on the point, and the name decides which field receives
    // the image. The comparison goes through std::string because comparing two const char* values
    // would compare addresses, not text.
    for (const char* part : {"Fill", "Questionmark", "Checkmark"}) {
      GameObject* mark = Child(part, root);
      Rect(*mark);
      auto* image = mark->AddComponent<engine::Image>();
      // The mark lies over the point's own image, so it leaves taps to what is beneath it.
      image->raycastTarget = false;
      if (std::string(part) == "Fill") point->fill = image;
      if (std::string(part) == "Questionmark") point->questionmark = image;
      if (std::string(part) == "Checkmark") point->checkmark = image;
    }
    return &root;
  });
  const char* names[] = {"CITY", "DESERT", "COAST"};
  for (int i = 0; i < 3; ++i) {
    // The file names are derived from the stage name: CITY gives the screens CITY_1 and CITY_2 and
    // the chase screen CITY_CHASE.
    auto theme = std::make_shared<game::LevelDisplays::LevelDisplayData>();
    theme->levelName = names[i];
    theme->screens = {std::string(names[i]) + "_1", std::string(names[i]) + "_2"};
    theme->chaseScreen = std::string(names[i]) + "_CHASE";
    engine.GetResources().RegisterAsset(kStageThemes[i], theme);
  }
  engine.GetResources().RegisterAsset(kStagesCount, std::make_shared<game::SOCore::IntVariable>("stagesCount", 5));
  engine.GetResources().RegisterAsset(kRewardVariable, std::make_shared<game::SOCore::IntVariable>("rewardVariable", 1));
  auto multiplier = std::make_shared<game::SOCore::IntVariable>("rewardMultiplier", 1);
  // A multiplier of 1 leaves the reward as it is, while 0 would cancel it, so the lower bound
  // equals the value given at construction.
  multiplier->minValue = 1;
  engine.GetResources().RegisterAsset(kRewardMultiplier, multiplier);
  // Creates the channels that do not exist yet and leaves the others alone, so BuildUserInterface
  // finds them whether or not the quest set was registered before.
  for (const char* channel : kFlowChannels) QuestChannel(engine, channel);
}

// The path's shape over one period of 50 levels: one wave up and down, a sine drawn by five
// keys. Against the x step of 0.02 per level its steepest step is about 32 degrees, so the path
// winds about 350 px either way of where it starts. The second half is the first one mirrored,
// so a period ends at the height it started at and the path never drifts.
engine::AnimationCurve MapCurve() {
  constexpr float kAmplitude = 0.1f;
  // The slope of kAmplitude * sin(2 * pi * x) where it crosses zero: 2 * 3.14159 * 0.1 is about
  // 0.628, and the arctangent of that is the 32 degrees named above.
  constexpr float kSlope = 2.0f * 3.14159265f * kAmplitude;
  // A key holds time, value, incoming and outgoing slope. The two slopes of a key are equal, so
  // the wave has no corners, and the last key repeats the value and slope of the first, so one
  // period runs smoothly into the next.
  return engine::AnimationCurve({{0.0f, 0.0f, kSlope, kSlope},
                                 {0.25f, kAmplitude, 0.0f, 0.0f},
                                 {0.5f, 0.0f, -kSlope, -kSlope},
                                 {0.75f, -kAmplitude, 0.0f, 0.0f},
                                 {1.0f, 0.0f, kSlope, kSlope}});
}

// Builds the map panel from the outside in and fills the Map component's references on the way. It
// instantiates the line and point templates and loads the colours and themes, all of which must be
// registered by then.
game::Map* BuildMap(GameObject& root) {
  auto* map = MakePanel<game::Map>("Map", root);
  GameObject& panel = map->GetGameObject();
  map->curve = MapCurve();
  // The path runs to the right in a horizontal scroll view between the stage card and the
  // loading indicator; the view starts at the path's first level.
  GameObject* view = Child("ScrollView", panel);
  Rect(*view, {0, -150}, {1080, 1000});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  GameObject* content = Child("Content", *view);
  scroll->content = Rect(*content);
  auto* snapping = view->AddComponent<game::ScrollRectSnapping>();
  snapping->scrollRect = scroll;
  // The same rectangle that the scroll view moves; with a different one, snapping and scrolling
  // would act on separate objects.
  snapping->contentPanel = scroll->content;
  map->scrollRectSnapping = snapping;
  GameObject* lines = Child("Lines", *content);
  GameObject* points = Child("Points", *content);
  Rect(*lines);
  Rect(*points);
  // One line and one point are placed under their parents at build time, and Map receives the
  // parents rather than these two elements.
  engine::Instantiate(kLineTemplate, &lines->GetTransform());
  engine::Instantiate(kPointTemplate, &points->GetTransform());
  map->linesParent = &lines->GetTransform();
  map->pointsParent = &points->GetTransform();
  GameObject* connector = Child("LineToLevelDisplay", *content);
  map->lineToLevelDisplay = Rect(*connector, {}, {8, 100});
  GameObject* pin = Child("PlayerPin", *content);
  map->playerPin = Rect(*pin, {}, {50, 70});
  auto* pinComponent = pin->AddComponent<game::PlayerPin>();
  pinComponent->image = pin->AddComponent<engine::Image>();
  // The pin uses the same colour asset as the lines and points, so a change to that asset reaches
  // all of them.
  pinComponent->colors = Assets().Load<game::MapColors>(kMapColors);
  GameObject* card = Child("LevelDisplay", panel);
  Rect(*card, {0, 600}, {700, 400});
  auto* display = card->AddComponent<game::LevelDisplays::LevelDisplay>();
  // Keeps the order of kStageThemes, so index 0 is the city, 1 the desert and 2 the coast.
  for (const char* theme : kStageThemes)
    display->datas.push_back(Assets().Load<game::LevelDisplays::LevelDisplayData>(theme));
  display->levelName = Label("LevelName", *card, {0, 150});
  map->levelDisplay = display;
  GameObject* picture = Child("Screen", *card);
  Rect(*picture);
  display->screen = picture->AddComponent<engine::Image>();
  display->screen->raycastTarget = false;
  GameObject* loading = Child("Loading", panel);
  Rect(*loading, {0, -700}, {200, 200});
  map->loading = loading;
  engine::Button* close = MakeButton("MapClose", panel, {0, -750});
  close->onClick.Add(map, &game::Map::Hide);
  map->closeButton = &close->GetGameObject();
  return map;
}

// The HUD panel: progress and vitality bars, the race notifications and the floating words.
game::HeadUpDisplay* BuildHud(GameObject& root) {
  auto* hud = MakePanel<game::HeadUpDisplay>("Hud", root, false);
  GameObject& panel = hud->GetGameObject();
  hud->levelProgress = FilledImage("LevelProgress", panel, {0, 850}, {640, 30});
  hud->levelPointer = Rect(*Child("LevelPointer", panel), {-300, 880}, {40, 40});
  hud->vitalityBar = Rect(*Child("VitalityBar", panel), {-350, 780}, {300, 30});
  // The fill is a child of the bar and has the same size, so moving or hiding the bar takes the
  // fill along.
  hud->vitality = FilledImage("Vitality", hud->vitalityBar->GetGameObject(), {}, {300, 30});
  // The colour follows the remaining share: 0.25 lies halfway between red and yellow, 0.75 halfway
  // between yellow and green. The single alpha key keeps it opaque throughout.
  hud->vitalityGradient = engine::Gradient({{engine::Color::Red(), 0.0f}, {engine::Color::Yellow(), 0.5f},
                                            {engine::Color::Green(), 1.0f}},
                                           {{1.0f, 0.0f}});
  GameObject* notices = Child("Notifications", panel);
  Rect(*notices);
  auto* notifications = notices->AddComponent<game::Notifications>();
  // The rows go downwards 110 apart: 600, 490 and 380.
  for (int i = 0; i < 3; ++i)
    notifications->top.emplace_back(Label("Top" + std::to_string(i), *notices, {0, 600.0f - 110.0f * static_cast<float>(i)}));
  notifications->center.emplace_back(Label("Center", *notices, {0, 0}));
  notifications->dimmer = FilledImage("Dimmer", *notices, {}, {1080, 1920});
  GameObject* points = Child("AdditionalPoints", panel);
  auto* additional = points->AddComponent<game::UIAdditionalPoints>();
  GameObject* texts = Child("Texts", *points);
  for (int i = 0; i < 4; ++i) {
    GameObject* word = Child("PointsText" + std::to_string(i), *texts);
    word->AddComponent<engine::Renderer>();
    word->AddComponent<engine::SpriteFont>();
    word->AddComponent<game::UIPointsText>();
  }
  // The component gets the parent instead of a list, so the words have to be children of this
  // object.
  additional->textsParent = &texts->GetTransform();
  return hud;
}

// The controller is created before the panels because their buttons bind to it. Its panel, channel
// and variable fields are filled near the end, so the builders called in between may keep a
// reference to it but must not expect those fields to be set.
void BuildUserInterface() {
  GameObject* root = GameObject::Create("UserInterface");
  root->AddComponent<engine::Canvas>();
  Rect(*root);
  auto* screens = root->AddComponent<game::UserInterface>();

  game::AlphaAnim* main = MakePanel("Main", *root);
  BuildGarage(main->GetGameObject(), *screens);

  game::AlphaAnim* hud = BuildHud(*root);

  game::AlphaAnim* gameOver = MakePanel("GameOver", *root);
  // The continue button and its two bars share one parent, handed over as continueContent, so they
  // can be switched as a unit without touching Restart and Menu.
  GameObject* offer = Child("ContinueContent", gameOver->GetGameObject());
  Rect(*offer);
  MakeButton("Continue", *offer, {0, 100})->onClick.Add(screens, &game::UserInterface::Continue);
  for (int i = 0; i < 2; ++i) {
    GameObject* bar = Child("Bar" + std::to_string(i), *offer);
    // The bars stand at the button's height, 300 to its left and to its right.
    Rect(*bar, {i == 0 ? -300.0f : 300.0f, 100}, {100, 300});
    auto* image = bar->AddComponent<engine::Image>();
    image->raycastTarget = false;
    screens->gameOverBars.emplace_back(image);
  }
  // Restart and Menu each get their own AlphaAnim group, which lets the controller fade them
  // independently of the panel and of each other.
  game::AlphaAnim* failedRestart = Group("FailedRestart", gameOver->GetGameObject());
  MakeButton("Restart", failedRestart->GetGameObject(), {-250, -500})->onClick.Add(screens, &game::UserInterface::Restart);
  game::AlphaAnim* failedMenu = Group("FailedMenu", gameOver->GetGameObject());
  MakeButton("Menu", failedMenu->GetGameObject(), {250, -500})->onClick.Add(screens, &game::UserInterface::Menu);

  game::AlphaAnim* levelCompleted = MakePanel("LevelCompleted", *root);
  engine::Text* reward = Label("Reward", levelCompleted->GetGameObject(), {0, 200});
  game::AlphaAnim* completedContinue = Group("CompletedContinue", levelCompleted->GetGameObject());
  MakeButton("Collect", completedContinue->GetGameObject(), {0, -500})->onClick.Add(screens, &game::UserInterface::Collect);
  // The reward label must exist by now, because the counting component is added to its object.
  BuildRewardQte(*levelCompleted, *screens, *reward, Assets().Load<game::SOCore::IntVariable>(kRewardVariable),
                 Assets().Load<game::SOCore::IntVariable>(kRewardMultiplier));

  // This call sets screens.questsWindow itself, which is why that field is missing from the
  // assignments below.
  BuildQuestsWindow(*root, *screens);
  game::Map* map = BuildMap(*root);
  game::AlphaAnim* loading = MakePanel("Loading", *root);

  auto* popUp = MakePanel<game::PopUp>("PopUp", *root);
  popUp->title = Label("Title", popUp->GetGameObject(), {0, 300});
  popUp->message = Label("Message", popUp->GetGameObject(), {0, 100});
  engine::Button* ok = MakeButton("PopUpOk", popUp->GetGameObject(), {0, -300});
  popUp->button = Label("Caption", ok->GetGameObject(), {});
  // The label is created with a name, a parent and a position, so its size is set afterwards on
  // the rectangle it already has.
  popUp->button->GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
  ok->onClick.Add(popUp, &game::PopUp::Hide);

  screens->main = main;
  screens->hud = hud;
  screens->gameOver = gameOver;
  screens->levelCompleted = levelCompleted;
  screens->loading = loading;
  screens->map = map;
  screens->popUp = popUp;
  screens->failedRestartAnim = failedRestart;
  screens->failedMenuAnim = failedMenu;
  screens->completedContinueAnim = completedContinue;
  screens->continueContent = offer;
  screens->reward = reward;
  // The indices below follow the order of kFlowChannels. Reordering that array without these lines
  // would make the controller raise the wrong quest channel.
  auto channel = [](const char* path) { return Assets().Load<game::Quests::Event>(path); };
  screens->vehicleUpgraded = channel(kFlowChannels[0]);
  screens->diamondsAquired = channel(kFlowChannels[1]);
  screens->ContinueAfterCrash = channel(kFlowChannels[2]);
  screens->rewardMultiplied = channel(kFlowChannels[3]);
  screens->OnLevelCompleted = channel(kFlowChannels[4]);
  screens->stagesCount = Assets().Load<game::SOCore::IntVariable>(kStagesCount);
  screens->rewardVariable = Assets().Load<game::SOCore::IntVariable>(kRewardVariable);
  screens->rewardMultiplier = Assets().Load<game::SOCore::IntVariable>(kRewardMultiplier);

  // Added last, so that Services receives a controller whose fields are already filled.
  root->AddComponent<game::Services>()->userInterface = screens;
}

}  // namespace

// Scenes are found by name, so these strings must equal the names under which the scenes are
// registered; "Menu" is the one registered below.
void BuildScenesManager() {
  auto* scenes = GameObject::Create("ScenesManager")->AddComponent<game::ScenesManager>();
  scenes->menuScene = "Menu";
  scenes->gameScene1 = "Game1";
  scenes->gameScene2 = "Game2";
  scenes->gameScene3 = "Game3";
  scenes->gameScene4 = "Game4";
  scenes->gameScene5 = "Game5";
}

// The singletons' start-up object has to be the first of the scene, so it is built before the
// scene loader and the screens.
void BuildMenuScene() {
  BuildSingletons();
  BuildScenesManager();
  BuildUserInterface();
  BuildMenuBoards();
}

// The two calls that need quest channels create missing ones on demand, so their order is free.
// Registering the scene merely stores the build function; it runs later, when all assets are in
// place.
void RegisterMenuScene(engine::Engine& engine) {
  RegisterSingletonTemplates(engine);
  RegisterMapTemplates(engine);
  RegisterRewardQteAssets(engine);
  RegisterQuestSet(engine);
  engine.RegisterScene("Menu", [] { BuildMenuScene(); });
}

}  // namespace content
