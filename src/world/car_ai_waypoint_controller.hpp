#pragma once

#include "engine/engine.hpp"
#include "src/run/track/controller.hpp"
#include "src/world/waypoint_rings.hpp"

namespace game {

// A standalone traffic driver on the joint-chaining demonstration (it runs that unchanged): it
// takes the traffic waypoint manager when created and offers the waypoint cars' steering rule,
// which nothing calls. Its frame step does nothing.
class CarAIWaypointController : public Controller {
 public:
  void Awake() override;

  // Steers toward `targetPosition`: -|r| when it lies to the left of the heading, |r| to the
  // right (r: the right axis along the direction to it), 1 when it is straight behind with r < 0,
  // else `steer` stays; negated with `reverse`.
  void SteerToTarget(bool reverse);

  float throttle = 0.0f;
  float breaks = 0.0f;
  float steer = 0.0f;
  float maxVelocityVehicleCanDriveThroughNextWaypoint = 0.0f;
  engine::Ref<WaypointManager> waypointManager;
  int nextWaypointIndex = 1;
  engine::Vector3 targetPosition;
};

}  // namespace game
