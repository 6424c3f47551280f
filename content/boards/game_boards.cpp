/*
 * Builds the race scene's boards and HUD at run time and connects them to components already in
 * the scene. BuildGameBoards finds the GUI object by name, fills its router with one board per
 * board type, adds the contents, and then builds the HUD if both it and the timers exist. The
 * router's list is indexed by board type, so the boards are created in enum order before anything
 * is placed on them. GameBoardButton later uses that same index to find a button's collider by
 * name.
 */
#include "content/boards/game_boards.hpp"

#include <array>
#include <string>

#include "content/boards/board_kit.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "src/economy/time_offer.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/screens/boards/gop_controller.hpp"
#include "src/screens/widgets/black_tex_controller.hpp"
#include "src/screens/widgets/horizontal_slider.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/counters/game_over_stats.hpp"
#include "src/screens/counters/hud_stats.hpp"
#include "src/screens/counters/number_of_coins.hpp"
#include "src/screens/counters/small_widgets.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/screens/hud.hpp"
#include "src/screens/race/booster_timer.hpp"
#include "src/screens/race/speed_display.hpp"
#include "src/screens/remote/type_iap.hpp"
#include "src/screens/timers_controller.hpp"
#include "src/screens/view/performance_settings.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using game::GuiController;
namespace kit = board_kit;

// Number of segment objects made for each boost timer.
constexpr int kTimerSegments = 10;

GameObject& Object(game::MenuBoardSliding* board) { return board->GetGameObject(); }

// Places a centred row of buttons 1.8 apart. Five names start at x = -0.9 * 4 = -3.6 and end at
// 3.6; a single name sits at 0. Names run from left to right, and an empty list places nothing.
void Buttons(GameObject& board, std::initializer_list<const char*> names, float y = -3.0f) {
  float x = -0.9f * static_cast<float>(names.size() - 1);
  for (const char* name : names) {
    kit::Button(name, board, {x, y});
    x += 1.8f;
  }
}

// One line of the statistics: the statistic, its coins and (for the total) the multiplier.
void StatsLine(GameObject& board, game::GameOverStats::CounterType type, float y, float wait) {
  // The object takes its name from the counter type, so the name and the value shown come from one
  // source.
  GameObject* line = GameObject::Create(game::GameOverStats::CounterTypeName(type), &board.GetTransform());
  line->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
  auto* stats = line->AddComponent<game::GameOverStats>();
  stats->counterType = type;
  // Delay before this line starts counting; the caller raises it from line to line so that they
  // start one after another.
  stats->waitForStartCount = wait;
  stats->counter = kit::Label("Count", *line, {-1.0f, 0.0f});
  stats->coinsCounter = kit::Label("Coins", *line, {1.5f, 0.0f});
  // The other lines leave the multiplier field unset.
  if (type == game::GameOverStats::CounterType::totalScore) stats->coinsMultiplier = kit::Label("Multiplier", *line, {2.8f, 0.0f});
}

void GameOverBoard(GameObject& board) {
  using Type = game::GameOverStats::CounterType;
  // The order sets both the row and the delay. Entry 4, closeOvertakes, is placed at y = 3 - 0.8 *
  // 4 = -0.2 and waits 0.2 * 4 = 0.8.
  constexpr std::array<Type, 6> kLines{Type::totalScore, Type::totalDistance, Type::timeAbove100mph,
                                       Type::timeOppositeDirection, Type::closeOvertakes, Type::timeStunts};
  for (std::size_t i = 0; i < kLines.size(); ++i)
    StatsLine(board, kLines[i], 3.0f - 0.8f * static_cast<float>(i), 0.2f * static_cast<float>(i));
  Buttons(board, {"MainMenu", "PlayAgain", "NextLevel", "DoubleYourRewards", "ShopCoins"});
  // Placed one unit below the button row at -3, since it carries an extra component that Buttons
  // does not add.
  kit::Button("Vehicle", board, {0.0f, -4.0f})->AddComponent<game::TypeIAP>();
}

// The size adjuster and the coin counter both go on the label's own object, next to the text they
// work with.
void CoinsLabel(GameObject& board, Vector2 at) {
  engine::SpriteFont* label = kit::Label("NumberOfCoins", board, at);
  label->GetGameObject().AddComponent<game::ObjectSizeAdjuster>()->boundingBox = {2.0f, 0.5f};
  label->GetGameObject().AddComponent<game::NumberOfCoins>();
}

// The two captions share one position because they are alternatives: a crash or running out of
// time. The controller holds a reference to each.
void ContinueOffer(GameObject& board) {
  auto* captions = GameObject::Create("GOPController", &board.GetTransform())->AddComponent<game::GOPController>();
  captions->crashObject = &kit::Label("CrashCaption", captions->GetGameObject(), {0.0f, 2.0f}, "CRASHED!")->GetGameObject();
  captions->timeObject = &kit::Label("TimeCaption", captions->GetGameObject(), {0.0f, 2.0f}, "TIME IS UP!")->GetGameObject();
  Buttons(board, {"ContinueGame", "BuyGameOverProtection", "Back"});
}

// Two captions at the same point, one for no video being available and one for a cancelled video,
// with a single button to go back.
void NoContent(GameObject& board) {
  auto* caption = GameObject::Create("NoContentText", &board.GetTransform())->AddComponent<game::NoContentTextController>();
  caption->noContentText = &kit::Label("NoContent", caption->GetGameObject(), {0.0f, 1.0f}, "NO VIDEO AT THE MOMENT")->GetGameObject();
  caption->canceledText = &kit::Label("Canceled", caption->GetGameObject(), {0.0f, 1.0f}, "VIDEO CANCELLED")->GetGameObject();
  Buttons(board, {"BackNoContent"});
}

// The pre-race side board: a jet start, a second chance and a double score, each with its
// price, use-from-stock and used looks, for the scene's time offers.
void TimeOffersBoard(GameObject& root) {
  auto* offers = engine::FindObjectOfType<game::TimeOffersController>(true);
  // A scene without a time offers controller gets no side board, and the rest of the boards are
  // still built.
  if (!offers) return;
  GameObject* board = GameObject::Create("TimeOffers", &root.GetTransform());
  auto* side = board->AddComponent<game::SideMenuSliding>();
  // The board slides sideways: y stays at 0 while x goes from -14 to -5.
  side->posIn = {-5.0f, 0.0f};
  side->posOut = {-14.0f, 0.0f};
  offers->timeOffersBoard = side;
  using Offer = game::UpgradesController::TimeOfferType;
  const std::pair<const char*, Offer> kinds[] = {
      {"JetStart", Offer::JetStartBoost}, {"SecondChance", Offer::SecondChanceBoost}, {"DoubleScore", Offer::DoubleScoreBoost}};
  // Points at the controller's named fields in the same order as kinds, so the loop can assign
  // each new offer to its own field. Reordering one list means reordering the other.
  engine::Ref<game::TimeOffer>* slots[] = {&offers->jetStart, &offers->secondChance, &offers->doubleScore};
  for (int i = 0; i < 3; ++i) {
    // The buttons are stacked at y = 1.5, 0 and -1.5.
    GameObject* button = kit::Button(kinds[i].first, *board, {0.0f, 1.5f - 1.5f * static_cast<float>(i)});
    auto* offer = button->AddComponent<game::TimeOffer>();
    offer->offerType = kinds[i].second;
    // The three looks are labels at the same spot below the centre, kept as objects so they can be
    // switched individually.
    offer->price = &kit::Label("Price", *button, {0.0f, -0.4f})->GetGameObject();
    offer->use = &kit::Label("Use", *button, {0.0f, -0.4f}, "USE")->GetGameObject();
    offer->used = &kit::Label("Used", *button, {0.0f, -0.4f}, "ON")->GetGameObject();
    *slots[i] = offer;
    // Appended in the order of the offers, so index 0 in this list is the jet start.
    offers->buttons.emplace_back(button->GetComponent<game::ButtonObserver>());
  }
}

// Creates every board first and fills them afterwards, since the contents are reached through the
// router's list.
void BuildBoards(GameObject& gui, GuiController& router) {
  game::BlackTexController* overlay = nullptr;
  GameObject* root = kit::BoardsRoot(gui, overlay);
  // Removes earlier entries so that the position in the list equals the board type's number;
  // anything left over would shift every lookup.
  router.boards.clear();
  for (int value = 0; value < game::kGameBoardCount; ++value)
    router.boards.emplace_back(kit::Board(game::GameBoardTypeName(static_cast<game::GameBoardType>(value)), *root, overlay));
  // Returns the board for a type without checking the range or for null, so it is valid only after
  // the loop above has run.
  auto board = [&](GuiController::BoardType type) -> GameObject& {
    return Object(router.boards[static_cast<std::size_t>(type)].Get());
  };
  using B = GuiController::BoardType;
  Buttons(board(B::Pause), {"Back", "Music", "Sound", "MainMenu"});
  // Looks up the button by name, so it must come after the row that creates "Sound". The result is
  // dereferenced directly, so renaming the button there means renaming it here.
  kit::SoundIcons(board(B::Pause).GetTransform().Find("Sound")->GetGameObject());
  // The speed text component lives on the pause board itself and writes through this label.
  board(B::Pause).AddComponent<game::SpeedUnitController>()->font = kit::Label("KeepAbove", board(B::Pause), {0.0f, 2.0f});
  Buttons(board(B::ChooseVehicle), {"StartGame", "UnlockVehicle", "Paint", "Wheels", "Upgrades", "BackFromCar"});
  GameOverBoard(board(B::GameOver));
  CoinsLabel(board(B::GameOver), {3.5f, 4.0f});
  // The coin packs take a row at y = 0, leaving the default row at -3 for the shop's other
  // buttons.
  Buttons(board(B::ShopCoins), {"CoinsPack1", "CoinsPack2", "CoinsPack3", "CoinsPack4", "CoinsPack5"}, 0.0f);
  Buttons(board(B::ShopCoins), {"BuyDoubleCoins", "CoinsFreePack", "BackFromShop"});
  CoinsLabel(board(B::ShopCoins), {3.5f, 4.0f});
  NoContent(board(B::NoContent));
  Buttons(board(B::VideoComplete), {"BackVideoComplete"});
  ContinueOffer(board(B::VideoAds));
  Buttons(board(B::FreeCoins), {"Video", "TapJoy", "Back"});
  Buttons(board(B::GetSomeCoins), {"GetSomeCoinsYesButton", "GetSomeCoinsNoButton"});
  Buttons(board(B::ChooseMode), {"ModeOneWay", "ModeTwoWay", "ModeTimeTrial", "ModeFreeRide", "Back"});
  kit::LevelChooser(board(B::ChooseTrack));
  // Placed lower than the default row to keep clear of the unlock buttons, which the level chooser
  // puts at y = -3.5 on the same board.
  Buttons(board(B::ChooseTrack), {"Scenerio1", "Scenerio2", "Scenerio3", "Scenerio4", "Back"}, -4.5f);
  // The router keeps the slider, so the chosen traffic can be read from it later.
  router.trafficFlowSlider = kit::TrafficSlider(board(B::FreeRideConfiguration));
  Buttons(board(B::FreeRideConfiguration), {"ModeFreeRideSet", "BackFromTraffic"});
  TimeOffersBoard(*root);
  kit::IconsPlacer(*root);
  // The bridge is optional. When present it receives the two video result boards and the shared
  // overlay, which is why this follows the creation of the boards.
  if (auto* bridge = engine::FindObjectOfType<game::PluginsBinding>(true)) {
    bridge->noContentBoard = router.boards[static_cast<std::size_t>(B::NoContent)];
    bridge->videoCompleteBoard = router.boards[static_cast<std::size_t>(B::VideoComplete)];
    bridge->rateMeBackground = overlay;
  }
}

// Builds one boost timer with its segments and seconds label. The segments are appended in order,
// so element i is always "Segment" plus i. The timer gets no position of its own here; the slots
// made by BuildBoardHud supply places for it.
game::BoosterTimer* Timer(GameObject& hud, const char* name, game::UpgradesController::UpgradeType type) {
  GameObject* object = GameObject::Create(name, &hud.GetTransform());
  auto* timer = object->AddComponent<game::BoosterTimer>();
  timer->type = type;
  for (int i = 0; i < kTimerSegments; ++i)
    timer->elements.emplace_back(GameObject::Create("Segment" + std::to_string(i), &object->GetTransform()));
  timer->timer = kit::Label("Seconds", *object, {});
  return timer;
}

// The board HUD: counters along the top, the boost timers in a row of slots, the progress bar.
void BuildBoardHud(GameObject& hud, game::TimersController& timers) {
  using Type = game::HUDStats::CounterType;
  // The order fixes the position along the top, from x = -4 for score to -4 + 1.1 * 7 = 3.7 for
  // stunts. It also decides which counters can be hidden, so moving an entry may change more than
  // its place.
  constexpr std::array<Type, 8> kCounters{Type::score, Type::speed, Type::distance, Type::highSpeed,
                                          Type::opposingLane, Type::timeToEnd, Type::comboUI, Type::stunts};
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    GameObject* object = GameObject::Create(game::HUDStats::CounterTypeName(kCounters[i]), &hud.GetTransform());
    object->GetTransform().SetLocalPosition({-4.0f + 1.1f * static_cast<float>(i), 4.0f, 0.0f});
    auto* counter = object->AddComponent<game::HUDStats>();
    counter->counterType = kCounters[i];
    counter->counter = object->AddComponent<engine::SpriteFont>();
    // The first three, score, speed and distance, have no object to hide. From highSpeed on, each
    // gets one for when its counter is inactive.
    if (i >= 3) counter->disableWhenCounterIsInactive = GameObject::Create("Shown", &object->GetTransform());
  }
  using Kind = game::UpgradesController::UpgradeType;
  // The boost type given to each timer must match the field it is stored in, or a boost would run
  // another one's display.
  timers.magnetTimer = Timer(hud, "MagnetTimer", Kind::CoinMagnet);
  timers.shieldTimer = Timer(hud, "ShieldTimer", Kind::Shield);
  timers.smallCarTimer = Timer(hud, "SmallCarTimer", Kind::SmallCar);
  timers.megaSpeedTimer = Timer(hud, "MegaSpeedTimer", Kind::Nitro);
  // Slots are places, not timers: they are separate objects, so a running timer can take whichever
  // one is free. They lie 1.2 apart, and slot 2 is at x = -3 + 2.4 = -0.6.
  for (int slot = 0; slot < game::TimersController::kSlots; ++slot) {
    GameObject* place = GameObject::Create("TimerSlot" + std::to_string(slot), &hud.GetTransform());
    place->GetTransform().SetLocalPosition({-3.0f + 1.2f * static_cast<float>(slot), 3.0f, 0.0f});
    timers.timersPositions.emplace_back(&place->GetTransform());
  }
  GameObject* bar = GameObject::Create("DistanceBar", &hud.GetTransform());
  auto* progress = bar->AddComponent<game::DistanceBar>();
  progress->pointerStart = &GameObject::Create("PointerStart", &bar->GetTransform())->GetTransform();
  GameObject* end = GameObject::Create("PointerEnd", &bar->GetTransform());
  // The start pointer is left where it was created and the end is raised 6 units, which gives the
  // indicator a vertical track.
  end->GetTransform().SetLocalPosition({0.0f, 6.0f, 0.0f});
  progress->pointerEnd = &end->GetTransform();
  progress->indicator = &GameObject::Create("Indicator", &bar->GetTransform())->GetTransform();
  GameObject* speed = GameObject::Create("SpeedCounter", &hud.GetTransform());
  auto* counter = speed->AddComponent<game::SpeedCounter>();
  counter->speedText = speed->AddComponent<engine::SpriteFont>();
  // Both indicator objects are children of the multiplier object, for the first and second level.
  auto* indicators = GameObject::Create("ScoreMultiplier", &hud.GetTransform())->AddComponent<game::ScoreMultiplierIndicators>();
  indicators->firstLevelIndicator = GameObject::Create("X2", &indicators->GetTransform());
  indicators->secondLevelIndicator = GameObject::Create("X3", &indicators->GetTransform());
  kit::Button("Pause", hud, {4.5f, 4.5f});
}

}  // namespace

// Needs an object named "GuiController" with the router on it; without them it returns and builds
// nothing. The HUD is a separate condition: if it or the timers are absent, the boards and the
// performance settings are still created.
void BuildGameBoards() {
  GameObject* gui = GameObject::Find("GuiController");
  auto* router = gui ? gui->GetComponent<GuiController>() : nullptr;
  if (!router) return;
  BuildBoards(*gui, *router);
  GameObject* hud = GameObject::Find("HUD");
  // The timers are looked up on the GUI object, not on the HUD, although their displays are built
  // under the HUD.
  if (auto* timers = gui->GetComponent<game::TimersController>(); hud && timers) BuildBoardHud(*hud, *timers);
  GameObject::Create("PerformanceSettings")->AddComponent<game::PerformanceSettings>();
}

// Returns the collider of the named button on one board, or null if the board or the name is not
// found. The search stays within the board because names such as "Back" occur on several of them.
engine::Collider* GameBoardButton(const GuiController& router, game::GameBoardType board, std::string_view name) {
  const auto index = static_cast<std::size_t>(board);
  // The size check covers a call made before the boards are built, when the list may still be
  // empty; an empty reference also ends in null.
  const game::MenuBoardSliding* sliding = index < router.boards.size() ? router.boards[index].Get() : nullptr;
  if (!sliding) return nullptr;
  // The first collider with a matching name wins, so names should be unique within a board.
  for (engine::Collider* collider : sliding->GetGameObject().GetComponentsInChildren<engine::Collider>(true))
    if (collider->GetGameObject().Name() == name) return collider;
  return nullptr;
}

}  // namespace content
