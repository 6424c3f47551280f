/*
 * Exercises the coin garage end to end: choosing a bike, buying it, painting it and fitting
 * wheels, with the result read from the scene, the wallet and the settings. MakeGarage builds the
 * shop and the whole scene, and the garage components wake together when it returns; saved values
 * must therefore be set before it. The first Step afterwards lets the vehicle chooser select the
 * saved bike, and the paint and wheel choosers then act on whichever bike is selected. Paints and
 * wheels are picked by passing their button's collider to the chooser.
 */
#include <memory>
#include <string>
#include <vector>

#include "economy/economy_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "src/economy/colors_controller.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/economy/wheel_changer.hpp"
#include "src/economy/wheels_controller.hpp"
#include "src/foundation/values/values.hpp"
#include "src/touchui/touch_observer.hpp"

namespace {

using economy_testing::EconomyFixture;
using Product = game::CoinsShop::ProductType;

// The coin garage: three entries (Vehicle1 free), their models, a wheel changer on each model, a
// paint chooser (default, Color1 free, Color2, Color3) and a wheel chooser (Wheel1 free, Wheel2).
class GarageTest : public EconomyFixture {
 protected:
  // MakeShop steps a frame, so it runs before the construction scope opens. Within the scope
  // nothing wakes, which lets the controllers see their lists, markers and child buttons complete
  // when they do.
  void MakeGarage(int coins) {
    MakeShop(coins);
    engine::Engine::Construction construction(Host());
    engine::GameObject* models = engine::GameObject::Create("Models");
    models->AddComponent<game::UIVehicleModels>();
    garage = &Make<game::UIVehiclesController>("Garage");
    garage->indicator = &engine::GameObject::Create("Marker")->GetTransform();
    garage->lockedObjects.emplace_back(engine::GameObject::Create("BuyButton"));
    garage->unlockedObjects.emplace_back(engine::GameObject::Create("RideButton"));
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* model = engine::GameObject::Create("Model" + std::to_string(i));
      model->GetTransform().SetParent(&models->GetTransform());
      auto* wheels = model->AddComponent<game::VehicleWheels>();
      auto* changer = model->AddComponent<game::WheelChanger>();
      wheels->vehicleWheelChangers.emplace_back(changer);
      // Both sets hang under the model and start active; the changer later shows the one whose
      // kind matches and hides the other.
      for (auto type : {game::WheelType::Wheel1, game::WheelType::Wheel2}) {
        engine::GameObject* set = engine::GameObject::Create("Set");
        set->GetTransform().SetParent(&model->GetTransform());
        set->AddComponent<game::Wheel>()->wheelType = type;
      }
      engine::GameObject* entryObject = engine::GameObject::Create("Entry" + std::to_string(i));
      entryObject->AddComponent<engine::BoxCollider>();
      entryObject->AddComponent<game::ButtonObserver>();
      auto* entry = entryObject->AddComponent<game::UIVehicleComponent>();
      // The index doubles as the bike number, so entry 2 is Vehicle3 and uses the settings keys
      // that start with that name.
      entry->vehicleType = static_cast<game::PlayerVehicleType>(i);
      entry->isFree = i == 0;
      entry->uiVehicleModel = model;
      entry->wheels = wheels;
      entry->lockObject = engine::GameObject::Create("Padlock");
      // One material per entry, so painting a bike leaves the others alone.
      entry->paintMaterial = std::make_shared<engine::Material>();
      // Red differs by entry, 0.1, 0.2 and 0.3, which lets a test tell whose default was stored.
      entry->defaultColor = engine::Color{0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 1.0f};
      garage->vehicles.emplace_back(entry);
    }
    engine::GameObject* paints = engine::GameObject::Create("Paints");
    colors = paints->AddComponent<game::ColorsController>();
    colors->indicator = &engine::GameObject::Create("PaintMarker")->GetTransform();
    // Order fixes the indices used with Paint and paintColliders: 0 default, 1 Color1, 2 Color2, 3
    // Color3.
    AddPaint(*paints, true, false, engine::Color::White(), Product::Color1);
    AddPaint(*paints, false, true, engine::Color{1, 0, 0, 0.5f}, Product::Color1);
    AddPaint(*paints, false, false, engine::Color{0, 1, 0, 1}, Product::Color2);
    AddPaint(*paints, false, false, engine::Color{0, 0, 1, 1}, Product::Color3);
    engine::GameObject* wheelButtons = engine::GameObject::Create("Wheels");
    wheels = wheelButtons->AddComponent<game::WheelsController>();
    wheels->indicator = &engine::GameObject::Create("WheelMarker")->GetTransform();
    AddWheel(*wheelButtons, true, game::WheelType::Wheel1, Product::Wheel1);
    AddWheel(*wheelButtons, false, game::WheelType::Wheel2, Product::Wheel2);
  }
  void AddPaint(engine::GameObject& parent, bool isDefault, bool isFree, engine::Color color, Product product) {
    engine::GameObject* object = engine::GameObject::Create("Paint" + std::to_string(paintColliders.size()));
    object->GetTransform().SetParent(&parent.GetTransform());
    // Taken before the collider is pushed, so paint n stands at x = n and a marker position
    // identifies one paint.
    object->GetTransform().SetPosition(engine::Vector3{static_cast<float>(paintColliders.size()), 5, 0});
    paintColliders.push_back(object->AddComponent<engine::BoxCollider>());
    object->AddComponent<game::ButtonObserver>();
    object->AddComponent<engine::Sprite>();
    auto* paint = object->AddComponent<game::ColorComponent>();
    paint->isDefault = isDefault;
    paint->isFree = isFree;
    paint->paintColor = color;
    paint->colorType = product;
    paint->lockObject = engine::GameObject::Create("PaintPadlock");
  }
  void AddWheel(engine::GameObject& parent, bool isFree, game::WheelType type, Product product) {
    engine::GameObject* object = engine::GameObject::Create("WheelButton");
    object->GetTransform().SetParent(&parent.GetTransform());
    wheelColliders.push_back(object->AddComponent<engine::BoxCollider>());
    object->AddComponent<game::ButtonObserver>();
    auto* button = object->AddComponent<game::WheelComponent>();
    button->isFree = isFree;
    button->wheelType = type;
    button->productType = product;
  }
  game::UIVehicleComponent& Entry(int i) { return *garage->vehicles[static_cast<std::size_t>(i)].Get(); }
  // The chooser gathers its own list from the children, as the fixture never fills one.
  game::ColorComponent& Paint(int i) { return *colors->Colors()[static_cast<std::size_t>(i)].Get(); }

  game::UIVehiclesController* garage = nullptr;
  game::ColorsController* colors = nullptr;
  game::WheelsController* wheels = nullptr;
  // Borrowed pointers in button order; the scene owns the colliders.
  std::vector<engine::Collider*> paintColliders;
  std::vector<engine::Collider*> wheelColliders;
};

TEST_F(GarageTest, SelectingAnEntryShowsItsModelMarkerAndControls) {
  // Index 1 is Vehicle2; it must be saved before the garage wakes.
  game::Values::vehicle.SetValue(1);
  MakeGarage(0);
  int changes = 0;
  // Subscribed before the first Step so the initial selection is counted.
  garage->UIVehicleChangeEvent.Add([&] { ++changes; });
  Step();  // the chooser selects the saved bike
  EXPECT_EQ(garage->Vehicle(), game::PlayerVehicleType::Vehicle2);
  EXPECT_TRUE(Entry(1).uiVehicleModel->ActiveSelf());
  EXPECT_FALSE(Entry(0).uiVehicleModel->ActiveSelf());
  EXPECT_EQ(garage->indicator->Parent(), &Entry(1).GetTransform());
  EXPECT_TRUE(garage->lockedObjects[0]->ActiveSelf());  // Vehicle2 is not bought
  EXPECT_EQ(engine::Settings::GetString("LastVehicle"), "Vehicle2");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(engine::Settings::GetInt("Coins_Vehicle1") == 1);  // the free entry
  EXPECT_FALSE(Entry(0).lockObject->ActiveSelf());

  // From entry 1 to 2, then past the end to 0; going back from 0 wraps to 2.
  garage->NextVehicle();
  garage->NextVehicle();  // wraps to entry 0
  EXPECT_EQ(garage->ActualIndex(), 0);
  EXPECT_FALSE(garage->lockedObjects[0]->ActiveSelf());
  garage->PreviousVehicle();
  EXPECT_EQ(garage->ActualIndex(), 2);
  garage->SetIgnoreButtons(true);
  // While buttons are ignored, a touch on an entry has no effect, so the index stays 2.
  garage->ChangeVehicle(Entry(1).GetGameObject().GetComponent<engine::Collider>());
  EXPECT_EQ(garage->ActualIndex(), 2);
  garage->SetVehicle(7, false);  // outside the list: logged, nothing changes
  EXPECT_EQ(garage->ActualIndex(), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no entry 7"));
}

// The wheel chooser dresses the saved bike's model as the garage is created, before the chooser
// first selects it; the other models stay as they were.
TEST_F(GarageTest, TheSavedBikeIsDressedWhenTheGarageIsCreated) {
  game::Values::vehicle.SetValue(2);
  game::Values::character.SetValue(1);
  // Vehicle3 has no wheels stored, so the choice falls to the saved rider, here rider 1, who is
  // marked unlocked.
  game::Values::characterUnlocked[1].SetValue(true);
  // No Step follows: the dressing has to happen during waking.
  MakeGarage(0);
  auto shown = [&](int entry) {
    std::vector<bool> sets;
    // Passing true includes inactive sets, without which a hidden set would drop out of the list.
    for (game::Wheel* wheel : Entry(entry).uiVehicleModel->GetComponentsInChildren<game::Wheel>(true))
      sets.push_back(wheel->GetGameObject().ActiveSelf());
    return sets;
  };
  EXPECT_EQ(garage->VehicleEntry(), &Entry(2));
  EXPECT_EQ(shown(2), (std::vector<bool>{false, true}));  // the rider's set, Wheel2
  EXPECT_EQ(shown(0), (std::vector<bool>{true, true}));
}

TEST_F(GarageTest, ABikeIsBoughtWithCoinsOnce) {
  // Enough for two purchases, so a second charge would show as 0 coins instead of 2750.
  MakeGarage(2750 * 2);
  Step();
  garage->SetVehicle(1, false);
  garage->UnlockCurrentVehicle();
  garage->UnlockCurrentVehicle();
  EXPECT_EQ(wallet->coinsAmount, 2750);
  EXPECT_EQ(engine::Settings::GetInt("Coins_Vehicle2"), 1);
  EXPECT_FALSE(Entry(1).lockObject->ActiveSelf());
  EXPECT_TRUE(garage->unlockedObjects[0]->ActiveSelf());
  EXPECT_EQ(game::Values::vehicle.Value(), 0);  // the ridden bike is the screens' business
}

TEST_F(GarageTest, StoredPaintsColourTheEntriesAndUnknownOnesKeepTheDefault) {
  // Stored components are matched to a paint by red, green and blue; 0, 1, 0 is Color2.
  engine::Settings::SetFloat("Vehicle2PaintColorR", 0.0f);  // Color2
  engine::Settings::SetFloat("Vehicle2PaintColorG", 1.0f);
  engine::Settings::SetFloat("Vehicle2PaintColorB", 0.0f);
  engine::Settings::SetFloat("Vehicle3PaintColorR", 0.4f);  // matches no paint
  engine::Settings::SetFloat("Vehicle3PaintColorG", 0.4f);
  engine::Settings::SetFloat("Vehicle3PaintColorB", 0.4f);
  MakeGarage(0);
  EXPECT_EQ(Entry(0).paintMaterial->color, Entry(0).defaultColor);  // never painted: -1, -1, -1
  EXPECT_EQ(Entry(1).paintMaterial->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(Entry(2).paintMaterial->color, Entry(2).defaultColor);
  EXPECT_EQ(Paint(1).paintColor.a, 1.0f);  // alpha forced to 1
  Step();  // Vehicle1 selected: the marker sits on the default paint
  EXPECT_EQ(colors->indicator->Position(), Paint(0).GetTransform().Position());
  // The marker follows the selection: Vehicle2 wears Color2, which is paint 2.
  garage->SetVehicle(1, false);
  EXPECT_EQ(colors->indicator->Position(), Paint(2).GetTransform().Position());
}

TEST_F(GarageTest, TouchingAPaintBuysPaintsAndStoresTheSelectedBike) {
  // Pays for one 500 paint and leaves 100, too little for the next.
  MakeGarage(600);
  Step();
  garage->SetVehicle(2, false);
  colors->ChangeColor(paintColliders[3]);  // Color3: 500
  EXPECT_EQ(wallet->coinsAmount, 100);
  EXPECT_EQ(Entry(2).paintMaterial->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(engine::Settings::GetFloat("Vehicle3PaintColorB"), 1.0f);
  EXPECT_EQ(colors->indicator->Position(), Paint(3).GetTransform().Position());
  // The failed purchase also sends the router to the coin shop board.
  colors->ChangeColor(paintColliders[2]);  // Color2 locked and short: nothing changes
  EXPECT_EQ(Entry(2).paintMaterial->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(colors->indicator->Position(), Paint(3).GetTransform().Position());
  EXPECT_EQ(router->actualBoard, game::GuiController::BoardType::ShopCoins);
  // Restores the entry's own default rather than the button's white, and stores it: red is 0.1 × 3
  // = 0.3.
  colors->ChangeColor(paintColliders[0]);  // the default paint
  EXPECT_EQ(Entry(2).paintMaterial->color, Entry(2).defaultColor);
  EXPECT_NEAR(engine::Settings::GetFloat("Vehicle3PaintColorR"), 0.3f, 1e-6f);
  // Channels are compared with a tolerance: a gap of 0.000005 counts as equal, 0.00002 does not.
  EXPECT_TRUE(game::ColorsController::SameColor({0.5f, 0.5f, 0.5f, 1}, {0.5f + 5e-6f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(game::ColorsController::SameColor({0.5f, 0.5f, 0.5f, 1}, {0.5f + 2e-5f, 0.5f, 0.5f, 1}));
}

TEST_F(GarageTest, WheelsAreBoughtStoredAndShownOnTheSelectedBike) {
  // The stored number counts from 0, so 1 stands for Wheel2.
  engine::Settings::SetInt("Vehicle2Wheels", 1);
  MakeGarage(500);
  Step();
  EXPECT_EQ(wheels->indicator->Position(), wheelColliders[0]->GetTransform().Position());  // -1: the free set
  garage->SetVehicle(1, false);
  EXPECT_EQ(wheels->ActualVehicleWheels(), 1);
  garage->SetVehicle(0, false);
  // Costs the whole balance, then stores index 1 for Vehicle1 and redresses its model.
  wheels->ChangeWheels(wheelColliders[1]);  // Wheel2: 500
  EXPECT_EQ(wallet->coinsAmount, 0);
  EXPECT_EQ(engine::Settings::GetInt("Vehicle1Wheels"), 1);
  EXPECT_EQ(wheels->ActualVehicleWheels(), 1);
  const auto sets = Entry(0).uiVehicleModel->GetComponentsInChildren<game::Wheel>(true);
  // Stops the test here if the count is wrong, since the lines below index both sets.
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_FALSE(sets[0]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(sets[1]->GetGameObject().ActiveSelf());
  Entry(0).SetWheels(game::WheelType::Wheel9);  // no set of that kind: all hidden
  EXPECT_FALSE(sets[1]->GetGameObject().ActiveSelf());
}

TEST_F(GarageTest, ARiderChangerSwapsToItsConfiguredMaterialOnly) {
  auto& bikers = Make<game::BikersConfigurator>("Bikers");
  auto rider = std::make_shared<engine::Material>();
  // Pairs the wheel kind with the material a rider should wear; kinds without a pair leave the
  // renderer alone.
  bikers.bikersConfigurations.push_back({game::WheelType::Wheel3, rider});
  engine::GameObject* model = engine::GameObject::Create("Rider");
  auto* renderer = model->AddComponent<engine::SpriteRenderer>();
  auto original = std::make_shared<engine::Material>();
  renderer->SetSharedMaterial(original);
  auto* changer = model->AddComponent<game::WheelChanger>();
  // Switches the changer from showing wheel sets to replacing the renderer's material.
  changer->isBikeChanger = true;
  changer->SetWheel(game::WheelType::Wheel5);  // no record: the material stays
  EXPECT_EQ(renderer->SharedMaterial(), original);
  changer->SetWheel(game::WheelType::Wheel3);
  EXPECT_EQ(renderer->SharedMaterial(), rider);
}

}  // namespace
