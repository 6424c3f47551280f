#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/world/vehicle_controller.hpp"

namespace game {

class PlayerWayManager;
class TerrainElement;

// The player's driver in the lane-block world: every physics step it steers the car's main body
// along lane 0 of the player's path, and pushes the visible model (a second body on a slider)
// sideways from the player's steering, `InputManager.SteerHelper`.
//
// The steer keeps its raw value between steps and applies the gain once, so a target straight
// ahead holds the last steer instead of multiplying it. With the path's slot ahead empty, or no
// path manager, the car keeps its last steer.
class LaneVehicleContoller : public VehicleController {
 public:
  static constexpr float kSteerGain = 5.0f;

  void Awake() override;
  void FixedUpdate() override;
  void GetInput(float& throttleInput, float& steerInput, float& jumpInput) override;

  [[nodiscard]] PlayerWayManager* Waypoints() const;
  [[nodiscard]] engine::Vector3 TargetPosition() const { return targetPosition; }
  [[nodiscard]] float SidewaysDirection() const { return sidewaysDirection; }
  void CollisionAction(bool isCollision) { useHorizontalMovement = !isCollision; }
  // The sideways step alone (step 5 of the physics step).
  void MoveSideways();

  engine::Ref<engine::Transform> modelTransform;
  engine::Ref<engine::Rigidbody> modelBody;
  engine::Ref<engine::Rigidbody> parentBody;
  float throttle = 0.0f;
  float steer = 0.0f;
  float jump = 0.0f;
  engine::Ref<TerrainElement> currentTerrainElementTheCarIsOn;
  int targetLane = 1;
  float breaks = 0.0f;
  float maxVelocityVehicleCanDriveThroughNextWaypoint = 0.0f;
  engine::Ref<PlayerWayManager> waypointManager;
  int nextWaypointIndex = 3;
  int previousWaypointIndex = 3;
  engine::Vector3 targetPosition;
  float handlingSpeed = 10.0f;
  float handlingAcceleration = 15.0f;
  float handlingFadeSpeed = 3.0f;
  float noHandlingTolerance = 0.1f;
  float oppositeTurnHelper = 3.0f;
  float fullHandlingSpeed = 50.0f;
  float modifiedHandlingSpeed = 10.0f;
  float modifiedHandlingAcceleration = 15.0f;
  float modifiedHandlingFadeSpeed = 3.0f;
  float modifiedOppositeTurnHelper = 3.0f;
  bool useHorizontalMovement = true;
  float horizontalSteer = 0.0f;
  float velocityMultiplier = 0.0f;
  float sidewaysDirection = 0.0f;
  float directionMultiplier = 1.0f;
  float globalSpeedMultiplier = 0.0f;
  engine::Vector3 relativeVelocity;
  engine::Vector3 targetForce;

 private:
  float rawSteer_ = 0.0f;
  bool pathReported_ = false;
  bool inputReported_ = false;
};

// Holds full throttle while its reserve lasts.
class NitroController : public engine::Component {
 public:
  static NitroController* Instance();

  void Awake() override;
  void FixedUpdate() override;

  [[nodiscard]] bool UseNitro() const { return useNitro; }
  void SetUseNitro(bool use);
  void NitroPicked();

  engine::Ref<engine::Component> playerCar;
  float nitroAmount = 200.0f;
  float nitroCanCapacity = 250.0f;
  float wastagePerFrame = 0.35f;
  float refillAmount = 5.0f;
  bool useNitro = false;

 private:
  static engine::Ref<NitroController> instance_;
};

}  // namespace game
