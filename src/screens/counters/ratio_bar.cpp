/*
 * Lights part of a row of segments to show a ratio. A routine started in Start samples the vehicle
 * or the run every quarter second, SetActiveElements turns that into a ratio, and ShowValue turns
 * the ratio into segments, touching the renderers only when the number changes. Awake must come
 * first, as it darkens the row and sets the step that ShowValue divides by.
 */
#include "src/screens/counters/ratio_bar.hpp"

#include "engine/render/renderer.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

void RatioBar::Awake() {
  gameplayController = GameplayController::Instance();
  for (const engine::Ref<engine::Renderer>& each : barElements)
    if (engine::Renderer* segment = each.Get()) segment->SetEnabled(false);
  // The share of one segment, 0.25 for four; an empty row uses 1 to avoid dividing by zero.
  step = barElements.empty() ? 1.0f : 1.0f / static_cast<float>(barElements.size());
  if (barType == BarType::Acceleration) numberOfActiveElements = lastNumberOfActiveElements = 1;
}

void RatioBar::Start() {
  if (PlayerCarsManager* cars = PlayerCarsManager::Instance()) playerVehicle = cars->actualCar.vehicleBehaviour;
  StartRoutine("BarUpdate", BarUpdate());
}

engine::Routine RatioBar::BarUpdate() {
  while (true) {
    SetActiveElements();
    co_await engine::WaitForSeconds{0.25f};
  }
}

void RatioBar::SetActiveElements() {
  const GameplayController* run = gameplayController.Get();
  float v = 1.0f;
  if (barType == BarType::Shield) {
    if (!run) return;
    v = run->Health() / run->MaxHealth();
  } else if (barType == BarType::Acceleration) {
    const VehicleBehaviour* vehicle = playerVehicle.Get();
    if (!run || !vehicle) return;
    // With a minimum of 20 and a top speed of 120, a speed of 70 gives 50 / 100 = 0.5.
    v = (vehicle->Speed() - run->MinSpeed()) / (vehicle->maxVelocity - run->MinSpeed());
  }
  ShowValue(v);
}

void RatioBar::ShowValue(float v) {
  barValue = v;
  const auto n = DisplayFormat::Truncate(v / step);
  if (!n || *n == lastNumberOfActiveElements) return;
  const int c = static_cast<int>(barElements.size());
  for (int i = 0; i < c; ++i) {
    // With four segments and v = 0.5, n is 2: right to left lights indices 0 and 1, while the
    // other direction lights 1, 2 and 3.
    const bool shown = direction == BarDirection::RightToLeft ? i < *n : i >= c - 1 - *n;
    if (engine::Renderer* segment = barElements[static_cast<std::size_t>(i)].Get()) segment->SetEnabled(shown);
  }
  numberOfActiveElements = *n;
  lastNumberOfActiveElements = *n;
}

}  // namespace game
