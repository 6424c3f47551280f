#pragma once

#include <optional>
#include <vector>

#include "engine/engine.hpp"
#include "src/world/obstacle.hpp"
#include "src/world/vehicle_controller.hpp"

namespace game {

class EnemyVehicleController;
class TerrainElement;
class WaypointManager;

// A waypoint-traffic car of the lane-block world: an obstacle driven along a traffic lane by its
// controller. It parks itself through the traffic manager when switched off.
class EnemyVehicle : public Obstacle {
 public:
  // Replaces the obstacle's creation: no pieces, no obstacle-manager subscription.
  void Awake() override;

  void DisableVehicle();
  void PrepareToRideAfterRespawn();

  engine::Ref<EnemyVehicleController> enemyController;
};

// Steers a traffic car along its waypoint lane with full throttle. It re-plans on one physics
// step in twelve (its creation number picks which), aiming 20 units ahead; a car whose aim lies
// behind it turns to the opposite direction of the ring, five slots back at a time. It parks the
// car when it runs out of road (lanes 2 and up), when the turn-back slot or a segment end is
// empty, when both aims lie behind it, or when it falls below -5.
class EnemyVehicleController : public VehicleController {
 public:
  static constexpr float kSteerGain = 4.5f;
  static constexpr int kReplanPhases = 12;

  // Controllers created since the program started (never reset).
  static inline int enemyVehicleControllerInstanceCount = 0;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void GetInput(float& throttleInput, float& steerInput, float& jumpInput) override;

  // One re-plan (steps 1 to 6); false when the car was parked.
  bool Replan();
  void FindCurrentTerrainElementTheVehicleIsOn();
  std::vector<int>& GetLaneWithNoObstacles();
  [[nodiscard]] bool IsObstacleOnCurrentLane() const;
  [[nodiscard]] bool CheckForCollisionsWithCarsDuringLaneSwitch(int newLane, int oldLane) const;

  int enemyVehicleControllerCurrentInstanceNumber = 0;
  engine::Ref<engine::Collider> vehicleMainCollider;
  float throttle = 1.0f;
  float steer = 0.0f;
  float jump = 0.0f;
  int obstacleMask = 0;
  int enemyCarMask = 0;
  engine::Ref<TerrainElement> currentTerrainElementTheCarIsOn;
  int targetLane = 1;
  float breaks = 0.0f;
  float maxVelocityVehicleCanDriveThroughNextWaypoint = 0.0f;
  engine::Ref<WaypointManager> waypointManager;
  int nextWaypointIndex = 3;
  int actualWaypointIndex = 0;
  engine::Vector3 targetPosition;
  std::vector<int> availableLanes;
  engine::Bounds bounds;
  bool isCollidingWithOtherEnemyCar = false;
  float rawSteer = 0.0f;  // the last raw steer, before the gain

 private:
  void Park();
  void SteerToTarget();
  // Takes the aim and steers when it lies ahead; false otherwise (and with no aim).
  bool AimAndSteer(const WaypointManager& lanes, std::optional<engine::Vector3> target);
  bool targetAimed_ = false;
  [[nodiscard]] bool Ahead() const;
};

}  // namespace game
