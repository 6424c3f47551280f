/*
 * Works the car tuning panel through simulated clicks and typing and checks what reaches the car
 * and the settings. MakePanel binds five floats of a car to the panel. Saving, loading and the
 * first run move values between the car and the engine settings, while the text fields edit the
 * car directly. Controls are looked up in the last drawn pass, so a test has to Step before it can
 * press anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/engine.hpp"
#include "engine/gui/gui.hpp"
#include "src/run/presentation/car_behaviour_customization.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Rect;
using game::CarBehaviourCustomization;

// Stands in for the lane-world car and its touch steering: the five tuned fields.
class TunedCar final : public engine::Component {
 public:
  float maxVelocity = 30.0f;
  float minVelocity = 5.0f;
  float rotationSensitivity = 2.0f;
  float maxSteer = 45.0f;
  float steerSensitivity = 1.5f;
};

class CarBehaviourCustomizationTest : public testing_support::SceneFixture {
 protected:
  // The construction scope lives until the return, so the car and all five bindings exist before
  // the panel's first Step. The slot also sets the row: slot 0 is the top field and slot 4 the
  // bottom one.
  CarBehaviourCustomization& MakePanel() {
    engine::Engine::Construction build(Host());
    car = engine::GameObject::Create("Car")->AddComponent<TunedCar>();
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<CarBehaviourCustomization>();
    panel->Bind(0, car, &TunedCar::maxVelocity);
    panel->Bind(1, car, &TunedCar::minVelocity);
    panel->Bind(2, car, &TunedCar::rotationSensitivity);
    panel->Bind(3, car, &TunedCar::maxSteer);
    panel->Bind(4, car, &TunedCar::steerSensitivity);
    return *panel;
  }
  engine::Gui& Gui() { return Host().GetModule<engine::Gui>(); }
  // Clicks the centre of a control of the last pass.
  void Press(const char* text) {
    // A control that is not on screen fails here with its text as the message. The assertion
    // leaves only Press, not the calling test. The Step at the end lets the panel handle the
    // click.
    const engine::GuiControl* control = Gui().Find(text);
    ASSERT_NE(control, nullptr) << text;
    Gui().Click({control->rect.x + 1, control->rect.y + 1});
    Step();
  }

  TunedCar* car = nullptr;
};

TEST_F(CarBehaviourCustomizationTest, TheFirstRunStoresTheStockValuesOnce) {
  CarBehaviourCustomization& panel = MakePanel();
  Step();
  EXPECT_EQ(engine::Settings::GetInt("is not first run"), 1);
  EXPECT_EQ(engine::Settings::GetFloat("stock_maxVelocity"), 30.0f);
  EXPECT_EQ(engine::Settings::GetFloat("stock_steerSensitivity"), 1.5f);
  EXPECT_FALSE(engine::Settings::HasKey("maxVelocity"));

  car->maxVelocity = 50.0f;
  panel.GetGameObject().SetActive(false);  // disabling saves
  EXPECT_EQ(engine::Settings::GetFloat("maxVelocity"), 50.0f);
  // A later launch with the lane-world car itself: its three values are bound at start.
  auto* vehicle = engine::GameObject::Create("Vehicle")->AddComponent<game::VehicleBehaviour>();
  // 3.5 differs from the tuned car's 2.0, so reading it back shows that LoadParams took it from
  // the settings. The 50 checked with it was saved when the first panel was disabled.
  engine::Settings::SetFloat("rotationSensitivity", 3.5f);
  auto* later = engine::GameObject::Create("Later")->AddComponent<CarBehaviourCustomization>();
  later->playerCarVehicleBehaviour = vehicle;
  Step();  // a later launch leaves the stock values alone
  EXPECT_EQ(engine::Settings::GetFloat("stock_maxVelocity"), 30.0f);
  later->LoadParams();
  EXPECT_EQ(vehicle->rotationSensitivity, 3.5f);
  EXPECT_EQ(vehicle->maxVelocity, 50.0f);
}

// Set up with the car and its touch steering, the panel keeps all five values.
TEST_F(CarBehaviourCustomizationTest, ThePanelBindsTheCarAndItsTouchSteering) {
  CarBehaviourCustomization* panel = nullptr;
  game::TouchController* steering = nullptr;
  {
    engine::Engine::Construction build(Host());
    engine::GameObject* vehicle = engine::GameObject::Create("Vehicle");
    vehicle->AddComponent<game::VehicleBehaviour>();
    steering = vehicle->AddComponent<game::TouchController>();
    steering->maxSteer = 33.0f;
    steering->steerSensitivity = 2.5f;
    panel = engine::GameObject::Create("Panel")->AddComponent<CarBehaviourCustomization>();
    panel->playerCarVehicleBehaviour = vehicle->GetComponent<game::VehicleBehaviour>();
    panel->touchController = steering;
  }
  Step();
  for (const CarBehaviourCustomization::Tuned& tuned : CarBehaviourCustomization::kTuned)
    EXPECT_TRUE(engine::Settings::HasKey(tuned.stockKey)) << tuned.stockKey;
  EXPECT_EQ(engine::Settings::GetFloat("stock_maxSteer"), 33.0f);
  engine::Settings::SetFloat("steerSensitivity", 4.0f);
  panel->LoadParams();
  EXPECT_EQ(steering->steerSensitivity, 4.0f);
}

TEST_F(CarBehaviourCustomizationTest, TheLayoutIsDoubledOffTheEditorExceptTheFieldWidth) {
  MakePanel();
  Step();
  ASSERT_EQ(Gui().Drawn().size(), 1u);
  EXPECT_EQ(Gui().Find("Show Config")->rect, (Rect{100, 20, 300, 60}));
  Press("Show Config");
  Step();  // the button's own text changes from the next pass on
  ASSERT_NE(Gui().Find("Hide Config"), nullptr);
  EXPECT_EQ(Gui().Find("Reset to Stock")->rect, (Rect{100, 80, 300, 60}));
  EXPECT_EQ(Gui().Find("Load saved config")->rect, (Rect{100, 200, 300, 60}));
  EXPECT_EQ(Gui().Find("Car SteerSensitivity")->rect, (Rect{100, 500, 300, 60}));
  // Finds the field by its shown text: 30.0f is drawn as 30. Its x of 400 is the doubled label's
  // 100 + 300, while its width stays 50.
  const engine::GuiControl* field = Gui().Find("30");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, engine::GuiControlKind::TextField);
  EXPECT_EQ(field->rect, (Rect{400, 260, 50, 60}));
  // Five labels, five fields and the four buttons to hide, reset, save and load.
  EXPECT_EQ(Gui().Drawn().size(), 14u);
}

// The engine's editor flag gives the editor layout, undoubled.
TEST_F(CarBehaviourCustomizationTest, InTheEditorTheLayoutIsNotDoubled) {
  // The editor flag is given when the engine is made, so the fixture's engine is shut down and
  // replaced before MakePanel builds anything in it.
  engine_->Quit();
  engine_.reset();
  engine::EngineOptions options;
  options.inEditor = true;
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  MakePanel();
  Step();
  ASSERT_NE(Gui().Find("Show Config"), nullptr);
  EXPECT_EQ(Gui().Find("Show Config")->rect, (Rect{50, 10, 150, 30}));
}

TEST_F(CarBehaviourCustomizationTest, FieldsStoredZerosAndBadText) {
  CarBehaviourCustomization& panel = MakePanel();
  Step();
  Press("Show Config");

  Gui().Type({401, 261}, "42.5");
  Step();
  EXPECT_EQ(car->maxVelocity, 42.5f);
  Gui().Type({401, 261}, "fast");  // not a number: the last value stays
  Step();
  EXPECT_EQ(car->maxVelocity, 42.5f);
  // The next pass draws the field from the car's value again, so the rejected text is gone.
  Step();
  EXPECT_NE(Gui().Find("42.5"), nullptr);

  Press("Save config");
  EXPECT_EQ(engine::Settings::GetFloat("maxVelocity"), 42.5f);
  engine::Settings::SetFloat("stock_minVelocity", 0.0f);  // a stored zero is skipped
  // 9 differs from the default 5, so finding it after the reset shows that the field was left
  // alone.
  car->minVelocity = 9.0f;
  Press("Reset to Stock");
  EXPECT_EQ(car->maxVelocity, 30.0f);
  EXPECT_EQ(car->minVelocity, 9.0f);
  Press("Load saved config");
  EXPECT_EQ(car->maxVelocity, 42.5f);

  // The panel still holds its bindings to the destroyed car when SaveParams runs, so it must not
  // read through them.
  engine::Destroy(&car->GetGameObject());
  Step();
  panel.SaveParams();  // an unbound field is skipped
  Step();
  EXPECT_EQ(Gui().Find("42.5"), nullptr);
}

}  // namespace
