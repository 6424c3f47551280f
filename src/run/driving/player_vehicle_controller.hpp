#pragma once

#include <array>
#include <optional>

#include "engine/engine.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/driving/tutorial_state.hpp"

namespace game {

class CameraController;
class CollisionService;
class EnemyCarControler;

// Drives the player's bike along the road. The bike follows one base lane of the pieces; on top
// of it a sideways offset, the shift, moves the bike between the shift positions. One finger
// decides: holding accelerates and moves the bike to the inner-left position, releasing lets
// the speed fall back to cruising and moves it to the inner-right position.
//
// Each physics step, in order: advance the base position by speed x step; the level-1 hint;
// speed (start-up, following a slower car, throttle, cruise, the slow-down after the finish);
// steering (three modes); shift (speed ratio, handling, edges, barriers); place the body and the
// camera target; distance driven and level progress (`OnLevelCompleted` once, at 1).
//
// Also the crash (the model rides along with the hit car, the shift slides back), the restart
// after it and the nitro boost.
class PlayerVehicleController : public PlayerTrackController {
 public:
  enum class LaneChangeType { Standard = 0, Smooth = 1, OuterShift = 2 };

  static PlayerVehicleController* Instance();

  static inline engine::Event<> OnLevelStarted{"PlayerVehicleController.OnLevelStarted"};
  static inline engine::Event<> OnLevelCompleted{"PlayerVehicleController.OnLevelCompleted"};
  static inline engine::Event<> OnVehicleCollision{"PlayerVehicleController.OnVehicleCollision"};
  static inline engine::Event<> OnReset{"PlayerVehicleController.OnReset"};
  static inline engine::Event<> OnOvertake{"PlayerVehicleController.OnOvertake"};
  engine::Event<> VehicleCollisionEvent{"VehicleCollisionEvent"};

  void Start() override;

  // The crash reaction; `collisionVehicle` is null for a barrier or police crash.
  void VehicleCollision(EnemyCarControler* collisionVehicle);
  // The restart after a crash: model back, steering reset, held car returned, invincibility.
  void RestartVehicle();
  // Raises `OnOvertake`.
  void VehicleOvertake();
  void ModifyHandling(float defaultHandlingMultiplier) { handling = defaultHandling * defaultHandlingMultiplier; }
  // The input notification: held (true) or released (false).
  void InputChanged(bool on);

  // Distance driven in this run (world units; sideways movement included).
  [[nodiscard]] float Distance() const { return distance_; }
  // Distance / the level's required distance in [0, 1]; frozen once finished.
  [[nodiscard]] float Progress() const { return levelProgress_; }
  [[nodiscard]] bool Finished() const { return levelFinished_; }
  // The sliding look: -1 left, 0 none, 1 right.
  [[nodiscard]] float Slide() const { return slide_; }
  [[nodiscard]] float Steer() const { return steer; }
  [[nodiscard]] float Throttle() const { return throttle; }
  [[nodiscard]] float TargetSteer() const { return targetSteer; }
  [[nodiscard]] bool SteerLockedForStart() const { return steerLockedForStart; }
  [[nodiscard]] float SidewaysSpeed() const { return shiftMultiplier; }
  [[nodiscard]] float SidewaysSpeedPercentage() const { return shiftMultiplier / (maxShiftMultiplier * handling); }
  [[nodiscard]] float NormalizedShift() const { return engine::Mathf::Clamp(totalShift / maxShift, -1.0f, 1.0f); }
  [[nodiscard]] float SidewaysVariation() const {
    return engine::Mathf::Clamp(totalShift + maxShift, 0.0f, 2.0f * maxShift);
  }
  [[nodiscard]] float MaxSidewaysVariation() const { return 2.0f * maxShift; }
  // The physics body's transform (the object's own without a body), cached on first use.
  [[nodiscard]] engine::Transform* MovingTransform();
  // The car held by the last crash until the restart.
  [[nodiscard]] EnemyCarControler* CollisionEnemy() const;

  // Settings of the bike's template.
  engine::Ref<engine::GameObject> cameraTarget;
  engine::Ref<engine::GameObject> model;
  float maxShift = 11.5f;
  LaneChangeType laneChangeType = LaneChangeType::Standard;
  bool isVehicleInactive = false;
  bool barrierCollision = false;

  // Fixed values and run state.
  std::array<float, 4> shifts{-0.75f, -0.25f, 0.25f, 0.75f};  // units of maxShift, by laneIndex
  float maxShiftMultiplier = 0.35f;
  float minSpeed = 50.0f;
  float defaultSpeed = 100.0f;
  float maxSpeed = 200.0f;
  float acceleration = 1.0f;
  float brake = 3.0f;
  float handling = 1.0f;
  float defaultHandling = 1.0f;
  bool steerLocked = false;
  bool steerLockedForStart = false;
  engine::Ref<engine::GameObject> playerTransform;
  engine::Vector3 shift;
  float steer = 0.0f;
  float targetSteer = 0.0f;
  float throttle = 0.0f;
  float totalShift = 0.0f;
  float shiftMultiplier = 0.0f;
  float handlingSmooth = 10.0f;
  float outerShift = 0.0f;
  bool outerShiftReached = true;
  bool pauseAccelerationInputs = false;
  int laneIndex = 2;
  std::optional<engine::Vector3> prevPosition;
  float rayEnterSpeed = -1.0f;
  int layerMask = 0;
  bool forceSlide = false;
  std::optional<TutorialState> tutorialState;

  void GetInput() override;
  void UpdatePosition() override;

 private:
  void GetParameters();
  void ResetShift();
  void UpdateTutorial();
  void CalculateSpeed();
  void CalculateSteer();
  void CalculateShift();
  void StartNitro();
  void StopNitro();
  void ReleaseHeldCar();
  // The nearest track mover on a ray's hit collider or its ancestors, or null.
  PlayerTrackController* MoverAhead(float maxDistance, float& hitDistance) const;
  [[nodiscard]] bool PoliceOnTail() const;

  engine::Routine SmoothShiftReset();
  engine::Routine ResetAnim();
  engine::Routine StartNitroCoro();
  engine::Routine StopNitroCoro();

  static engine::Ref<PlayerVehicleController> instance_;

  engine::Ref<EnemyCarControler> collisionEnemy_;
  engine::Ref<engine::Transform> movingTransform_;
  engine::Ref<CameraController> camera_;         // taken when the controller starts
  engine::Ref<CollisionService> collisions_;     // taken when the controller starts
  float distance_ = 0.0f;
  float levelProgress_ = 0.0f;
  bool levelFinished_ = false;
  float slide_ = 0.0f;
};

}  // namespace game
