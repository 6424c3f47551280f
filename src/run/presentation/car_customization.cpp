/*
 * Keeps two touch settings in step between the stored values, the sliders and the input receiver.
 * Awake reads the stored pair, then StartCustomizer settles whether that pair or the input's own
 * wins and places the sliders. From then on Update lets the sliders overwrite the fields and the
 * input each frame, whether the pop-up is open or not.
 */
#include "src/run/presentation/car_customization.hpp"

#include "src/run/input/input_receiver.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

namespace {
// Sets the parent first and then walks down the tree, so descendants that were switched off on
// their own come on too.
void SetActiveWithChildren(engine::GameObject& object, bool active) {
  object.SetActive(active);
  for (engine::Transform* child : object.GetTransform().Children()) SetActiveWithChildren(child->GetGameObject(), active);
}
}  // namespace

void CarCustomization::Awake() {
  sensitivity = engine::Settings::GetFloat(kSensitivityKey, -1.0f);
  tolerance = engine::Settings::GetFloat(kToleranceKey, -1.0f);
  if (ButtonObserver* button = openButton.Get())
    button->TouchDown.Add(this, [this](engine::Collider* source) { HandleTouchDown(source); });
}

void CarCustomization::StartCustomizer() {
  if (InputReceiver* input = InputReceiver::Instance()) {
    // If either value is missing, both come from the input: a stored sensitivity of 4 without a
    // tolerance is replaced as well, so the pair is never mixed.
    if (sensitivity == -1.0f || tolerance == -1.0f) {
      sensitivity = input->Sensitivity();
      tolerance = input->Tolerance();
    } else {
      input->SetSensitivity(sensitivity);
      input->SetTolerance(tolerance);
    }
  }
  if (ValueSlider* slider = sensitivitySlider.Get()) slider->SetStartValue(sensitivity, 0.0f, 10.0f);
  if (ValueSlider* slider = toleranceSlider.Get()) slider->SetStartValue(tolerance, 0.0f, 0.5f);
  ready = true;
}

void CarCustomization::HandleTouchDown(engine::Collider*) {
  if (!isOn) {
    // Read before the scale is set to 0; the other way round, closing would restore the pause
    // itself.
    timeScaleFound_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* popUp = elements.Get()) SetActiveWithChildren(*popUp, true);
    isOn = true;
    return;
  }
  engine::Settings::SetFloat(kSensitivityKey, sensitivity);
  engine::Settings::SetFloat(kToleranceKey, tolerance);
  engine::Time::SetTimeScale(timeScaleFound_);
  if (engine::GameObject* popUp = elements.Get()) popUp->SetActive(false);
  isOn = false;
}

void CarCustomization::Update() {
  InputReceiver* input = InputReceiver::Instance();
  if (ValueSlider* slider = sensitivitySlider.Get()) {
    sensitivity = slider->SliderValue(0.0f, 10.0f);
    if (input) input->SetSensitivity(sensitivity);
  }
  if (ValueSlider* slider = toleranceSlider.Get()) {
    tolerance = slider->SliderValue(0.0f, 0.5f);
    if (input) input->SetTolerance(tolerance);
  }
}

}  // namespace game
