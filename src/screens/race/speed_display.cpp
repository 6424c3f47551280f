/*
 * Keeps the race HUD's readouts current. The speed number, the needle and the progress indicator
 * are refreshed in fixed updates, the needle only after the run's start event, while the unit hint
 * is rewritten on a "ShowPanel" message.
 */
#include "src/screens/race/speed_display.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/format/display_format.hpp"

namespace game {

void SpeedCounter::Start() {
  if (!vehicle) vehicle = PlayerVehicleController::Instance();
}

void SpeedCounter::FixedUpdate() {
  const PlayerVehicleController* bike = vehicle.Get();
  engine::SpriteFont* font = speedText.Get();
  if (!bike || !font) return;
  const auto speed = DisplayFormat::RoundHalfEven(bike->speed);
  // `shown_` starts at -1, so a first speed of 0 is still written; after that the text is rebuilt
  // only when the whole number changes.
  if (!speed || *speed == shown_) return;
  shown_ = *speed;
  font->text = std::to_string(*speed);
}

void SpeedUnitController::Awake() {
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
}

void SpeedUnitController::ShowPanel() {
  engine::SpriteFont* label = font.Get();
  if (!label) return;
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // Without a bridge the hint falls back to miles per hour.
  label->text = prefix + (!bridge || bridge->CanUseMph() ? speedUnitOnMph : speedUnitOnKmh) + suffix;
}

void Speedometer::Awake() {
  if (GameplayController* run = GameplayController::Instance())
    run->GameStartedEvent.Add(this, [this](float minSpeed, float maxSpeed) { EnableSpeedometer(minSpeed, maxSpeed); });
}

void Speedometer::EnableSpeedometer(float, float) {
  // Easing restarts from the lowest angle, whatever the needle showed before.
  targetRot = {0.0f, 0.0f, minSpeedRot};
  isActiv = true;
}

void Speedometer::FixedUpdate() {
  if (!isActiv) return;
  const GameplayState* state = GameplayState::Instance();
  arrowLerpSpeed = state && state->highSpeedActive ? 3.0f : 5.0f;
  // With the default settings a speed of 120 is half of 240, which gives 90 degrees.
  target = engine::Mathf::Lerp(minSpeedRot, maxSpeedRot, actualSpeed / maxSpeedOnSpeedometer);
  // A smoothed frame time of 0.02 at speed 5 closes a tenth of the remaining angle per step.
  targetRot.z = engine::Mathf::Lerp(targetRot.z, target, engine::Time::SmoothDeltaTime() * arrowLerpSpeed);
  if (engine::Transform* needle = arrowParent.Get()) needle->SetLocalEulerAngles(targetRot);
}

void DistanceBar::Awake() {
  const engine::Transform* start = pointerStart.Get();
  const engine::Transform* end = pointerEnd.Get();
  // Signed and measured once, so an end pointer below the start gives a negative distance and the
  // indicator travels down.
  distance = start && end ? end->LocalPosition().y - start->LocalPosition().y : 0.0f;
}

void DistanceBar::FixedUpdate() {
  const engine::Transform* start = pointerStart.Get();
  engine::Transform* moving = indicator.Get();
  const GameplayController* run = GameplayController::Instance();
  if (!start || !moving || !run) return;
  const engine::Vector3 from = start->LocalPosition();
  // From y -100 with a distance of 200, a progress of 0.25 puts the indicator at -50. It keeps its
  // own z.
  targetPosition = {from.x, from.y + run->Progress() * distance, moving->LocalPosition().z};
  moving->SetLocalPosition(targetPosition);
}

}  // namespace game
