/*
 * Tests the value slider and the tuning panel built on two of them. A slider keeps its position as
 * a share from 0 to 1, which it maps to the handle's x on one side and to a caller's value range
 * on the other. The panel fills its sliders from stored settings or from the input receiver, then
 * copies the slider values into the receiver on every step. Its open button pauses the game and
 * shows the elements; a second press resumes it, with the values in the settings.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/car_customization.hpp"
#include "src/run/presentation/value_slider.hpp"
#include "src/touchui/touch_observer.hpp"
#include "support/scene_fixture.hpp"

namespace {

using game::CarCustomization;
using game::ValueSlider;

class ValueSliderTest : public testing_support::SceneFixture {
 protected:
  ValueSlider& MakeSlider(const char* name = "Slider") {
    engine::Engine::Construction build(Host());  // the button is set before the slider subscribes
    engine::GameObject* track = engine::GameObject::Create(name);
    engine::GameObject* handle = engine::GameObject::Create("Handle", &track->GetTransform());
    // The height of 1 lets the tests see that placing or dragging the handle changes only x.
    handle->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* slider = track->AddComponent<ValueSlider>();
    slider->sliderTrans = &handle->GetTransform();
    slider->button = handle->AddComponent<game::ButtonObserver>();
    slider->valueText = engine::GameObject::Create("Value", &track->GetTransform())->AddComponent<engine::SpriteFont>();
    // The track is 4 units long, so a share s puts the handle at x = -2 + 4s.
    slider->minPos = -2.0f;
    slider->maxPos = 2.0f;
    return *slider;
  }
};

TEST_F(ValueSliderTest, StartValuesAndReadBacks) {
  ValueSlider& slider = MakeSlider();
  slider.SetStartValue(5.0f, 0.0f, 10.0f);
  EXPECT_EQ(slider.sliderTrans->LocalPosition(), engine::Vector3(0.0f, 1.0f, 0.0f));  // halfway
  EXPECT_EQ(slider.valueText->text, "5");
  EXPECT_EQ(slider.SliderValue(0.0f, 10.0f), 5.0f);
  // Reading the value also rewrites the text with two decimals, whereas SetStartValue writes it
  // without padding.
  EXPECT_EQ(slider.valueText->text, "5.00");

  struct Row {
    float value, min, max;
    const char* startText;
  };
  // The ranges starting at 2 check that the minimum is subtracted and added back: 7.3 in 2 to 12
  // is a share of 0.53, which reads back as 2 + 0.53 * 10.
  const Row rows[] = {{0.0f, 0.0f, 10.0f, "0"}, {2.5f, 0.0f, 10.0f, "2.5"}, {10.0f, 0.0f, 10.0f, "10"},
                      {2.0f, 2.0f, 12.0f, "2"}, {7.3f, 2.0f, 12.0f, "7.3"}, {12.0f, 2.0f, 12.0f, "12"},
                      {0.05f, 0.0f, 0.5f, "0.05"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.startText);
    slider.SetStartValue(row.value, row.min, row.max);
    // Checked before SliderValue, which replaces the text.
    EXPECT_EQ(slider.valueText->text, row.startText);
    EXPECT_NEAR(slider.SliderValue(row.min, row.max), row.value, 1e-5f);
  }

  // The share would be 0 / 0 here. It becomes 0, which puts the handle at minPos and reads back as
  // 3.
  slider.SetStartValue(3.0f, 3.0f, 3.0f);  // equal bounds: the start of the range, not NaN
  EXPECT_EQ(slider.value, 0.0f);
  EXPECT_EQ(slider.SliderValue(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(slider.sliderTrans->LocalPosition().x, -2.0f);
}

TEST_F(ValueSliderTest, AHeldHandleFollowsThePointerWithinItsRange) {
  auto* camera = engine::GameObject::Create("GUICamera")->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // Ten units back, matching the pointer's z of 10, so the pointer lands on the handle's plane at
  // z = 0.
  camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  Host().GetInput().SetScreenSize(100, 100);
  ValueSlider& slider = MakeSlider();
  slider.cam = camera;

  game::ButtonObserver& handle = *slider.button;
  handle.OnTouchDown(nullptr);
  Host().GetInput().SetMousePosition({60.0f, 50.0f, 10.0f});  // one unit right of the centre
  Step();
  EXPECT_NEAR(slider.sliderTrans->Position().x, 1.0f, 1e-4f);
  EXPECT_EQ(slider.sliderTrans->Position().y, 1.0f);
  // (1 + 2) / 4, the handle's distance from minPos over the track length.
  EXPECT_NEAR(slider.value, 0.75f, 1e-5f);
  // This pointer is 5 units right of the centre, so the handle stops at maxPos.
  Host().GetInput().SetMousePosition({100.0f, 50.0f, 10.0f});  // beyond the range
  Step();
  EXPECT_EQ(slider.sliderTrans->LocalPosition().x, 2.0f);
  EXPECT_EQ(slider.value, 1.0f);

  handle.OnTouchUp(nullptr);
  // The centre would give 0.5 if the handle were still held.
  Host().GetInput().SetMousePosition({50.0f, 50.0f, 10.0f});
  Step();
  EXPECT_EQ(slider.value, 1.0f);
}

class CarCustomizationTest : public ValueSliderTest {
 protected:
  // The receiver exists before any panel, so a test can set its values before the panel starts.
  CarCustomizationTest() {
    input = engine::GameObject::Create("InputReceiver")->AddComponent<game::InputReceiver>();
  }
  CarCustomization& MakePanel() {
    engine::Engine::Construction build(Host());
    engine::GameObject* popUp = engine::GameObject::Create("Elements");
    // The row is inactive by itself, so opening the panel has to activate the children as well as
    // their parent.
    engine::GameObject::Create("Row", &popUp->GetTransform())->SetActive(false);
    popUp->SetActive(false);
    auto* panel = engine::GameObject::Create("CarCustomization")->AddComponent<CarCustomization>();
    panel->openButton = engine::GameObject::Create("Open")->AddComponent<game::ButtonObserver>();
    panel->elements = popUp;
    panel->sensitivitySlider = &MakeSlider("Sensitivity");
    panel->toleranceSlider = &MakeSlider("Tolerance");
    return *panel;
  }
  game::InputReceiver* input = nullptr;
};

TEST_F(CarCustomizationTest, WithoutStoredValuesItTakesTheInputsAndPlacesTheSliders) {
  input->sensitivity = 4.0f;
  input->tolerance = 0.05f;
  CarCustomization& panel = MakePanel();
  EXPECT_EQ(panel.sensitivity, -1.0f);  // absent
  Step();
  EXPECT_TRUE(panel.ready);
  // 4.0 at 0.4 fits a range of 0 to 10, and 0.05 at 0.1 fits 0 to 0.5.
  EXPECT_NEAR(panel.sensitivitySlider->value, 0.4f, 1e-6f);
  EXPECT_NEAR(panel.toleranceSlider->value, 0.1f, 1e-6f);
  EXPECT_NEAR(input->sensitivity, 4.0f, 1e-5f);  // written back every frame from the sliders
  // The two decimals show that the slider has been read back since its start value was set.
  EXPECT_EQ(panel.sensitivitySlider->valueText->text, "4.00");

  // Set directly, without moving the handle: the input follows the share, here 0.9 * 10.
  panel.sensitivitySlider->value = 0.9f;
  Step();
  EXPECT_NEAR(input->sensitivity, 9.0f, 1e-5f);
}

TEST_F(CarCustomizationTest, StoredValuesGoIntoTheInputAndTheTimeScaleComesBack) {
  // Stored before the panel is made, so these values win over the receiver's own.
  engine::Settings::SetFloat("Sensitivity", 6.0f);
  engine::Settings::SetFloat("Tolerance", 0.25f);
  CarCustomization& panel = MakePanel();
  Step();
  EXPECT_NEAR(input->sensitivity, 6.0f, 1e-5f);
  EXPECT_NEAR(input->tolerance, 0.25f, 1e-6f);

  // A scale other than 1 tells restoring the earlier scale apart from simply resetting it to 1.
  engine::Time::SetTimeScale(1.5f);  // a boost in progress
  panel.openButton->OnTouchDown(nullptr);
  EXPECT_TRUE(panel.isOn);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(panel.elements->ActiveInHierarchy());
  EXPECT_TRUE(panel.elements->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());

  panel.sensitivitySlider->value = 0.2f;
  // The copying must not depend on scaled time, which stands still while the panel is open.
  Step();  // paused, the sliders still flow into the input
  EXPECT_NEAR(input->sensitivity, 2.0f, 1e-5f);
  panel.openButton->OnTouchDown(nullptr);
  EXPECT_FALSE(panel.isOn);
  EXPECT_EQ(engine::Time::TimeScale(), 1.5f);
  EXPECT_FALSE(panel.elements->ActiveSelf());
  // After closing, the setting holds the value changed during the pause, 0.2 * 10, instead of the
  // 6.0 stored at first.
  EXPECT_NEAR(engine::Settings::GetFloat("Sensitivity"), 2.0f, 1e-5f);
  EXPECT_NEAR(engine::Settings::GetFloat("Tolerance"), 0.25f, 1e-6f);
}

}  // namespace
