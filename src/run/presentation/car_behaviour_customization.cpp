/*
 * Draws an immediate-mode panel that edits five floats in place, through pointers into other
 * components' fields. Start binds the pointers, and Load, Save and DrawGui reach them through
 * Value, which gives null for an unbound entry or a lost owner. One flag chooses between the
 * current and the stock set of keys. An edit acts on the car at once but reaches the settings only
 * through the save button or when the panel is disabled.
 */
#include "src/run/presentation/car_behaviour_customization.hpp"

#include <charconv>

#include "engine/gui/gui.hpp"

namespace game {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// drawing a field and parsing it again each pass does not change the value.
std::string DefaultNumber(float value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

// A number, blanks around it allowed; none for anything else.
std::optional<float> ParseNumber(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "12a" stops at the letter and is refused instead of giving
  // 12.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void CarBehaviourCustomization::Start() {
  if (VehicleBehaviour* car = playerCarVehicleBehaviour.Get()) {
    Bind(0, car, &VehicleBehaviour::maxVelocity);
    Bind(1, car, &VehicleBehaviour::minVelocity);
    Bind(2, car, &VehicleBehaviour::rotationSensitivity);
  }
  if (VehicleController* steering = touchController.Get()) {
    Bind(3, steering, &VehicleController::maxSteer);
    Bind(4, steering, &VehicleController::steerSensitivity);
  }
  // This comes after the binding because Save skips unbound values; run earlier, it would set the
  // first-run flag and store no stock copies.
  if (engine::Settings::GetInt(kFirstRunKey) != 1) {
    engine::Settings::SetInt(kFirstRunKey, 1);
    SaveStockParams();
  }
}

void CarBehaviourCustomization::OnEnable() {
  engine::Engine::Current().GetModule<engine::Gui>().OnGUI.Add(this, &CarBehaviourCustomization::DrawGui);
}

void CarBehaviourCustomization::OnDisable() {
  engine::Engine::Current().GetModule<engine::Gui>().OnGUI.Remove(this, &CarBehaviourCustomization::DrawGui);
  SaveParams();
}

float* CarBehaviourCustomization::Value(int index) const {
  const Bound& bound = bound_[static_cast<std::size_t>(index)];
  return bound.owner ? bound.value : nullptr;
}

void CarBehaviourCustomization::Load(bool stock) {
  for (int i = 0; i < kTunedCount; ++i) {
    float* value = Value(i);
    const Tuned& tuned = kTuned[static_cast<std::size_t>(i)];
    const float stored = engine::Settings::GetFloat(stock ? tuned.stockKey : tuned.key, 0.0f);
    if (value && stored != 0.0f) *value = stored;
  }
}

void CarBehaviourCustomization::Save(bool stock) {
  for (int i = 0; i < kTunedCount; ++i) {
    const Tuned& tuned = kTuned[static_cast<std::size_t>(i)];
    if (const float* value = Value(i)) engine::Settings::SetFloat(stock ? tuned.stockKey : tuned.key, *value);
  }
}

engine::Rect CarBehaviourCustomization::Layout(float x, float y, float width, float height, bool fixedWidth) const {
  const float scale = engine::Application::IsEditor() ? 1.0f : 2.0f;
  return {x * scale, y * scale, fixedWidth ? width : width * scale, height * scale};
}

// Text that is not a number keeps the field's last value.
void CarBehaviourCustomization::DrawGui() {
  if (engine::GUI::Button(Layout(50, 10, 150, 30), isConfigVisible ? "Hide Config" : "Show Config"))
    isConfigVisible = !isConfigVisible;
  if (!isConfigVisible) return;
  if (engine::GUI::Button(Layout(50, 40, 150, 30), "Reset to Stock")) LoadStockParams();
  if (engine::GUI::Button(Layout(50, 70, 150, 30), "Save config")) SaveParams();
  if (engine::GUI::Button(Layout(50, 100, 150, 30), "Load saved config")) LoadParams();
  for (int i = 0; i < kTunedCount; ++i) {
    // The rows start below the last button, which ends at 130. Row 2 lies at 130 + 60 = 190, which
    // Layout turns into 380 off the editor.
    const float y = 130.0f + 30.0f * static_cast<float>(i);
    engine::GUI::Label(Layout(50, y, 150, 30), kTuned[static_cast<std::size_t>(i)].label);
    float* value = Value(i);
    const std::string text = engine::GUI::TextField(Layout(200, y, 50, 30, true), value ? DefaultNumber(*value) : "");
    // A value without an owner still shows its label and an empty field, but text typed there is
    // dropped.
    if (!value) continue;
    if (const std::optional<float> parsed = ParseNumber(text)) *value = *parsed;
  }
}

}  // namespace game
