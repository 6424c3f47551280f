/*
 * Feeds the last `steer` back into the shared steering rule, so a value the rule keeps persists
 * between calls.
 */
#include "src/world/car_ai_waypoint_controller.hpp"

#include "src/world/vehicle_controller.hpp"

namespace game {

void CarAIWaypointController::Awake() { waypointManager = WaypointManager::Instance(); }

void CarAIWaypointController::SteerToTarget(bool reverse) {
  steer = VehicleController::RawSteerToward(GetTransform(), targetPosition, steer);
  if (reverse) steer = -steer;
}

}  // namespace game
