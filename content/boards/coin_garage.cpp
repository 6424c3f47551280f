/*
 * Builds the coin garage as a tree of objects under the menu's vehicle board and wires the economy
 * components to them. BuildCoinGarage makes the bike chooser and the parameter bars first, then
 * three tab panels, and last fills those panels with paints, wheel sets and upgrades. Models,
 * strip entries and wheels are matched by index, and the same index is cast to the bike, wheel and
 * product enums, so creation order is part of the contract. RowX gives the shared spacing for the
 * rows of buttons.
 */
#include "content/boards/coin_garage.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/boards/board_kit.hpp"
#include "engine/engine.hpp"
#include "engine/render/render.hpp"
#include "src/economy/choose_upgrade_panel.hpp"
#include "src/economy/colors_controller.hpp"
#include "src/economy/get_upgrade_percentage.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicle_parameters.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/upgrade_labels.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/economy/wheel_changer.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"
#include "src/touchui/touch_observer.hpp"

namespace content {

namespace {

namespace kit = board_kit;
using engine::Color;
using engine::GameObject;
using Product = game::CoinsShop::ProductType;

// Sizes the models, the strip entries and the strip's scroll limits together. Each index is also
// cast to PlayerVehicleType, so that enum needs a value for every number below this.
constexpr int kVehicles = 10;
// Used both for the wheel sets under each model and for the buttons in the wheels tab, which keeps
// the two lists the same length.
constexpr int kWheelSets = 8;
// Distance between the centres of neighbouring buttons in a row.
constexpr float kStep = 1.8f;

// The paints on sale; the first is each bike's own colour.
constexpr std::array<Color, 8> kPaints{{{1.0f, 1.0f, 1.0f, 1.0f},
                                        {0.85f, 0.1f, 0.1f, 1.0f},
                                        {0.1f, 0.35f, 0.85f, 1.0f},
                                        {0.1f, 0.7f, 0.25f, 1.0f},
                                        {0.95f, 0.8f, 0.1f, 1.0f},
                                        {0.1f, 0.1f, 0.1f, 1.0f},
                                        {0.95f, 0.45f, 0.1f, 1.0f},
                                        {0.6f, 0.2f, 0.75f, 1.0f}}};

GameObject* Child(const std::string& name, GameObject& parent, engine::Vector2 at = {}) {
  GameObject* object = GameObject::Create(name, &parent.GetTransform());
  object->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
  return object;
}

// Centres a row on x = 0. With ten entries, index 0 gives (0 - 4.5) * 1.8 = -8.1 and index 9 gives
// 8.1; with an odd count the middle entry lands exactly on 0.
float RowX(int index, int count) { return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * kStep; }

// The garage's bike models, one shown at a time; each dresses its wheels and rider.
game::UIVehicleModels* Models(GameObject& board, std::array<game::VehicleWheels*, kVehicles>& wheels) {
  // Nothing but models may be added under this root ahead of them, because Chooser later picks a
  // model by its child index.
  GameObject* root = Child("GarageModels", board, {0.0f, 1.0f});
  auto* models = root->AddComponent<game::UIVehicleModels>();
  for (int i = 0; i < kVehicles; ++i) {
    GameObject* model = Child("Model" + std::to_string(i + 1), *root);
    model->AddComponent<engine::Sprite>()->SetSize({3.0f, 1.5f});
    auto* vehicleWheels = model->AddComponent<game::VehicleWheels>();
    auto* changer = model->AddComponent<game::WheelChanger>();
    vehicleWheels->vehicleWheelChangers.emplace_back(changer);
    // The set number becomes the wheel type directly, so set 0 here and button 0 in the wheels tab
    // carry the same WheelType.
    for (int set = 0; set < kWheelSets; ++set)
      Child("WheelSet" + std::to_string(set + 1), *model)->AddComponent<game::Wheel>()->wheelType =
          static_cast<game::WheelType>(set);
    // Passes the wheels back by index so that Chooser can give them to the strip entry of the same
    // bike.
    wheels[static_cast<std::size_t>(i)] = vehicleWheels;
  }
  return models;
}

// A control the chooser slides below the board while the selected bike does not offer it.
void SlidingControl(GameObject& control) {
  // The current position becomes the in position, so the control must already be in its final
  // place when this runs. Moving it afterwards would leave posIn pointing at the old spot.
  const engine::Vector3 at = control.GetTransform().LocalPosition();
  auto* side = control.AddComponent<game::SideMenuSliding>();
  side->posIn = {at.x, at.y};
  side->posOut = {at.x, -12.0f};
}

// The entry strip, dragged sideways within its ends; a selection brings its entry to the middle.
game::ScrollerHorizontal* Strip(GameObject& strip) {
  // The limits come from the position of the first entry. RowX(0, 10) is -8.1, so the strip ranges
  // from -8.1 to 8.1: at 8.1 the first bike sits in the middle, and at -8.1 the last one does.
  auto* scroller = strip.AddComponent<game::ScrollerHorizontal>();
  scroller->MaxDownPosition = RowX(0, kVehicles);
  scroller->MaxUpPosition = -RowX(0, kVehicles);
  scroller->scrollSpeed = 1.0f;
  scroller->zakladka = kStep;
  // Reaches one step past the outermost entry: 8.1 + 1.8 = 9.9.
  scroller->widthArea = -RowX(0, kVehicles) + kStep;
  scroller->highArea = 0.6f;
  return scroller;
}

// The strip of bikes sold for coins ("GarageVehicle1".."GarageVehicle10"; the first is free),
// the arrows and the buy (with the bike's coin price) and ride buttons the chooser slides.
void Chooser(GameObject& board, GameObject& ride, GameObject& buy) {
  // Starts as nulls and is filled by Models, which therefore has to run before the entry loop
  // reads it.
  std::array<game::VehicleWheels*, kVehicles> wheels{};
  game::UIVehicleModels* models = Models(board, wheels);
  GameObject* strip = Child("GarageVehicles", board, {0.0f, 3.0f});
  game::ScrollerHorizontal* scroller = Strip(*strip);
  GameObject* chooserObject = Child("VehicleChooser", board);
  auto* chooser = chooserObject->AddComponent<game::UIVehiclesController>();
  chooser->scroller = scroller;
  chooser->indicator = &Child("Marker", *strip)->GetTransform();
  // Both buttons get their sliding component before they are listed with the chooser. Buy goes in
  // the locked list and ride in the unlocked list; swapping them would offer a ride on a bike not
  // yet bought.
  SlidingControl(buy);
  SlidingControl(ride);
  chooser->lockedObjects.emplace_back(&buy);
  chooser->unlockedObjects.emplace_back(&ride);
  // The price hangs under the buy button, so it slides in and out with it.
  engine::SpriteFont* price = kit::Label("VehiclePrice", buy, {0.0f, -0.45f});
  price->GetGameObject().AddComponent<game::ObjectSizeAdjuster>()->boundingBox = {1.4f, 0.3f};
  chooser->vehiclePrice = price;
  // Index i ties together the button, the bike type, the resource name, the model and the wheels.
  // Button names count from 1 while resource names count from 0: i = 3 is "GarageVehicle4" with
  // "Vehicles/Bike3".
  for (int i = 0; i < kVehicles; ++i) {
    GameObject* button = kit::Button("GarageVehicle" + std::to_string(i + 1), *strip, {RowX(i, kVehicles), 0.0f});
    auto* entry = button->AddComponent<game::UIVehicleComponent>();
    entry->vehicleType = static_cast<game::PlayerVehicleType>(i);
    entry->isFree = i == 0;
    entry->resourcesName = "Vehicles/Bike" + std::to_string(i);
    // Relies on the models being the root's children in creation order. The index is not checked,
    // so the model count must not drop below kVehicles.
    entry->uiVehicleModel = &models->GetTransform().Children()[static_cast<std::size_t>(i)]->GetGameObject();
    entry->wheels = wheels[static_cast<std::size_t>(i)];
    entry->lockObject = Child("Padlock", *button);
    // A separate material per entry, so painting one bike does not recolour another.
    entry->paintMaterial = std::make_shared<engine::Material>();
    // Red rises with the index, from 0.3 for the first bike to 0.3 + 0.07 * 9 = 0.93 for the
    // tenth, which gives the bikes different default colours.
    entry->defaultColor = Color{0.3f + 0.07f * static_cast<float>(i), 0.3f, 0.35f, 1.0f};
    chooser->vehicles.emplace_back(entry);
  }
  chooser->previousButton = kit::Button("PreviousVehicle", board, {-6.3f, 1.0f})->GetComponent<game::ButtonObserver>();
  chooser->nextButton = kit::Button("NextVehicle", board, {6.3f, 1.0f})->GetComponent<game::ButtonObserver>();
}

// The speed, handling and braking bars of the selected bike, with its extra lives.
void Bars(GameObject& board) {
  // The three arrays of field pointers below let one loop fill nine fields. They must keep the
  // same order as the names, or a bar would show another parameter's value.
  GameObject* root = Child("VehicleParameters", board, {4.5f, -0.2f});
  auto* bars = root->AddComponent<game::UIVehicleParameters>();
  bars->vehicleName = kit::Label("VehicleName", *root, {0.0f, 1.0f});
  const char* names[] = {"Speed", "Handling", "Braking"};
  engine::Ref<engine::Transform>* barFields[] = {&bars->speedBar, &bars->handlingBar, &bars->brakingBar};
  engine::Ref<engine::Transform>* markers[] = {&bars->speedUpgradeIndicator, &bars->handlingUpgradeIndicator,
                                               &bars->brakingUpgradeIndicator};
  engine::Ref<engine::SpriteFont>* texts[] = {&bars->speedText, &bars->handlingText, &bars->brakingText};
  for (int i = 0; i < 3; ++i) {
    // Rows go down by half a unit: speed at 0.5, handling at 0 and braking at -0.5.
    const float y = 0.5f - 0.5f * static_cast<float>(i);
    GameObject* bar = Child(std::string(names[i]) + "Bar", *root, {0.0f, y});
    bar->AddComponent<engine::Sprite>()->SetSize({2.0f, 0.2f});
    *barFields[i] = &bar->GetTransform();
    *markers[i] = &Child(std::string(names[i]) + "Next", *root, {1.0f, y})->GetTransform();
    *texts[i] = kit::Label(std::string(names[i]) + "Text", *root, {-1.4f, y});
  }
  GameObject* lives = Child("Lives", *root, {0.0f, -1.2f});
  // The count and the text are children of this object, so switching it on or off affects both.
  bars->vehicleLivesParent = lives;
  bars->vehicleLivesCount = kit::Label("Count", *lives, {-0.4f, 0.0f});
  bars->vehicleLivesTxt = kit::Label("Text", *lives, {0.4f, 0.0f});
  // The percentage component sits on the label's own object, and no other field refers to it.
  kit::Label("UpgradePercentage", *root, {0.0f, -1.8f})->GetGameObject().AddComponent<game::GetUpgradePercentage>();
}

// A tab's side panel, parked below the board until its tab opens it.
game::SideMenuSliding* Tab(const std::string& name, GameObject& board) {
  // The tabs share one in position, so two open at once would overlap. Their x is the same in and
  // out, so they move straight up and down.
  GameObject* object = Child(name, board);
  auto* panel = object->AddComponent<game::SideMenuSliding>();
  panel->posIn = {0.0f, -5.0f};
  panel->posOut = {0.0f, -12.0f};
  return panel;
}

// Adds the controller to the tab's own object and the paint buttons as its children, one for each
// entry of kPaints.
void Paints(game::SideMenuSliding& tab) {
  auto* paints = tab.GetGameObject().AddComponent<game::ColorsController>();
  paints->indicator = &Child("PaintMarker", tab.GetGameObject())->GetTransform();
  for (int i = 0; i < static_cast<int>(kPaints.size()); ++i) {
    // The row is centred for eight paints, so this count has to follow the size of kPaints if that
    // changes.
    GameObject* button = kit::Button("Color" + std::to_string(i + 1), tab.GetGameObject(), {RowX(i, 8), 0.0f});
    auto* paint = button->AddComponent<game::ColorComponent>();
    // The first paint is both the default and free, so there is a colour to use before anything is
    // bought.
    paint->isDefault = i == 0;
    paint->isFree = i == 0;
    paint->paintColor = kPaints[static_cast<std::size_t>(i)];
    // The product is found by counting on from Color1: i = 2 gives the second value after it. The
    // paint products must therefore stay consecutive in the enum and in the order of kPaints.
    paint->colorType = static_cast<Product>(static_cast<int>(Product::Color1) + i);
    paint->lockObject = Child("Padlock", *button);
  }
}

// Follows the same pattern as Paints, with the product counted on from Wheel1 and the wheel type
// from zero. Both enums need eight consecutive values in matching order, or a purchase would
// unlock a different set from the one shown.
void WheelSets(game::SideMenuSliding& tab) {
  auto* wheels = tab.GetGameObject().AddComponent<game::WheelsController>();
  wheels->indicator = &Child("WheelMarker", tab.GetGameObject())->GetTransform();
  for (int i = 0; i < kWheelSets; ++i) {
    GameObject* button = kit::Button("Wheel" + std::to_string(i + 1), tab.GetGameObject(), {RowX(i, kWheelSets), 0.0f});
    auto* set = button->AddComponent<game::WheelComponent>();
    // Just the first set is free; the others carry a product to buy.
    set->isFree = i == 0;
    set->wheelType = static_cast<game::WheelType>(i);
    set->productType = static_cast<Product>(static_cast<int>(Product::Wheel1) + i);
    set->lockObject = Child("Padlock", *button);
  }
}

// The upgrade screen: the bike's three coin upgrades (on the board itself), the four boost
// upgrades with their level lights and the three pre-race boosts with their stock.
void Upgrades(game::SideMenuSliding& tab) {
  GameObject& panel = tab.GetGameObject();
  using Kind = game::UpgradesController::UpgradeType;
  const std::pair<const char*, Kind> boosts[] = {
      {"CoinsMagnetBoost", Kind::CoinMagnet}, {"ShieldBoost", Kind::Shield}, {"SmallCarBoost", Kind::SmallCar}, {"NitroBoost", Kind::Nitro}};
  // Boosts and pre-race offers share one row of seven. The boosts take places 0 to 3, from x =
  // -5.4 to 0.
  for (int i = 0; i < 4; ++i) {
    GameObject* button = kit::Button(boosts[i].first, panel, {RowX(i, 7), 0.0f});
    auto* level = Child("Level", *button)->AddComponent<game::UpgradeLevel>();
    level->upgradeType = boosts[i].second;
    // One light per upgrade level, added in rising order and spaced 0.3 apart, so the third light
    // is at x = -0.6 + 0.6 = 0.
    for (int light = 0; light < game::UpgradesController::kMaxLevel; ++light)
      level->levelIndicators.emplace_back(Child("Light" + std::to_string(light + 1), level->GetGameObject(),
                                                {-0.6f + 0.3f * static_cast<float>(light), -0.5f}));
  }
  using Offer = game::UpgradesController::TimeOfferType;
  const std::pair<const char*, Offer> offers[] = {
      {"HeadStartBoost", Offer::JetStartBoost}, {"SecondChanceBoost", Offer::SecondChanceBoost}, {"DoubleScoreBoost", Offer::DoubleScoreBoost}};
  for (int i = 0; i < 3; ++i) {
    // Continues the same row at places 4 to 6, so the first offer is at x = 1.8 and the last at
    // 5.4.
    GameObject* button = kit::Button(offers[i].first, panel, {RowX(i + 4, 7), 0.0f});
    auto* counter = Child("Stock", *button)->AddComponent<game::TimeOffersCounter>();
    counter->timeOfferType = offers[i].second;
    counter->spriteFont = kit::Label("Amount", counter->GetGameObject(), {0.0f, -0.5f});
    // The adjuster is added to the label's object, so the label must be assigned on the line
    // before.
    counter->sizeAdjuster = counter->spriteFont->GetGameObject().AddComponent<game::ObjectSizeAdjuster>();
    counter->sizeAdjuster->boundingBox = {0.6f, 0.3f};
  }
  // These two sit at x = -7.2 and 7.2, one step beyond the ends of the row.
  kit::Button("UpgradesUp", panel, {-7.2f, 1.0f});
  kit::Button("UpgradesDown", panel, {7.2f, 1.0f});
}

}  // namespace

// The board's buttons must exist beforehand and the tab buttons must not be null, since they are
// dereferenced without a check. The order of tabButtons decides which panel each one belongs to:
// paint, wheels, upgrades.
void BuildCoinGarage(GameObject& board, GameObject& ride, GameObject& buy, const std::array<GameObject*, 3>& tabButtons) {
  Chooser(board, ride, buy);
  Bars(board);
  GameObject* tabsObject = Child("GarageTabs", board);
  auto* tabs = tabsObject->AddComponent<game::ChooseUpgradePanel>();
  const char* names[] = {"PaintPanel", "WheelsPanel", "UpgradesPanel"};
  // Panels, buttons and indicators are appended together, so one index addresses the same tab in
  // the three lists.
  for (int i = 0; i < 3; ++i) {
    game::SideMenuSliding* tab = Tab(names[i], *tabsObject);
    tabs->upgradePanels.emplace_back(tab);
    tabs->buttons.emplace_back(tabButtons[static_cast<std::size_t>(i)]);
    tabs->onIndicators.emplace_back(Child("On", *tabButtons[static_cast<std::size_t>(i)]));
  }
  // The panels are taken by position, so this order must match the names above. It can run only
  // after the loop has filled the list.
  Paints(*tabs->upgradePanels[0]);
  WheelSets(*tabs->upgradePanels[1]);
  Upgrades(*tabs->upgradePanels[2]);
}

}  // namespace content
