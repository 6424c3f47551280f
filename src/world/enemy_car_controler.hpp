#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/run/driving/player_track_controller.hpp"

namespace game {

class EnemyCarTriggerDriveControl;
class EnemyModelBehaviour;
class EnemySound;
class TrackElement;

// The root component of a traffic car: puts the car on a lane and takes it off again, while its
// track mover (on the same object) drives it along the lane every physics step.
//
// Template layout: the root holds this controller, the mover and the presentation; the car's
// kinematic body sits on a child ("Body") and every trigger of the car below that body, so that
// contacts never reach the mover's object (a mover stops on any trigger it hears).
//
// On the road a car slows to 25 near the police car (per frame), exchanges speed with the car
// ahead through its drive-control triggers (per physics step), returns an older car it lands on
// within 0.2 s, reports contacts with the player to the collision rules, and goes back to the
// pool when it runs off the end of the road.
class EnemyCarControler : public engine::Component {
 public:
  static constexpr float kPlacingGrace = 0.2f;  // seconds of game time
  static constexpr float kPoliceSightDistance = 200.0f;
  static constexpr float kPoliceSightSpeed = 25.0f;
  static constexpr float kSpeedBackThreshold = 1.0f;
  static constexpr float kExchangeDivisor = 30.0f;
  static constexpr float kMinExchange = 0.03f;
  static constexpr float kMaxExchange = 1.0f;
  static constexpr float kMinGap = 1.0f;
  static constexpr int kParkingMin = -20000;
  static constexpr int kParkingMax = -200;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // Puts a pooled car on the road; nothing when it is already in use.
  void Init(TrackElement& track, int targetLane, float progress, float speed, bool oppositeTraffic, bool changeLane);
  // Takes the car off the road without touching the pool's lists; nothing while a crash holds it.
  void Disable();

  // The car's body trigger met another car's: within 0.2 s of placing, the other car goes back,
  // and when that one was placed within its own 0.2 s too, this one goes with it.
  void CollideWithOtherEnemy(engine::Collider& col);
  // Speed exchange with a car of the same lane: the front car speeds up, the rear car slows.
  void AvoidCrash(EnemyCarControler* otherEnemy);
  // Fills `diffSpeed`, `distanceBetweenEnemyCars`, `timeToContact` and `delta`.
  void CalculateSpeedChange(EnemyCarControler& otherEnemy);
  // One lane-change decision (the routine below repeats it; placement never starts it).
  void ChangeLane();
  engine::Routine ChangeLaneCoro();

  // The size of the body collider's world bounds.
  [[nodiscard]] engine::Vector3 GetSizeMainCollider() const;
  // True once 0.2 s have passed since placing.
  [[nodiscard]] bool AllowCollisions() const;

  [[nodiscard]] PlayerTrackController* TrackController() const { return trackController.Get(); }
  [[nodiscard]] engine::Rigidbody* RigidBody() const { return rigidBody.Get(); }
  // The player's moving transform, or null.
  [[nodiscard]] engine::Transform* PlayerTransform() {
    if (engine::Transform* cached = playerTransform_.Get()) return cached;
    return LookUpPlayerTransform();
  }
  // The police car's transform, or null when no police car exists.
  [[nodiscard]] static engine::Transform* PoliceTransform();
  [[nodiscard]] float DefaultSpeed() const { return defaultSpeed_; }
  [[nodiscard]] bool InPoliceSight() const { return inPoliceSight_; }

  // The fields the car's physics step and frame read lie first, beside the component's own,
  // where the walk over the hooks fetches them ahead.
  // Taken when the object is created.
  engine::Ref<PlayerTrackController> trackController;
  bool isUsed = false;
  bool dontDestroy = false;  // the player's crash holds this car

 private:
  bool playerLookedUp_ = false;  // once per placing, so a missing player costs no search per frame
  bool inPoliceSight_ = false;
  float defaultSpeed_ = 0.0f;
  engine::Ref<engine::Transform> movingTrans_;
  engine::Ref<engine::Transform> playerTransform_;

 public:
  // Raised after each lane-change decision.
  engine::Event<> OnLaneChange{"OnLaneChange"};

  // Settings.
  engine::Ref<EnemyCarTriggerDriveControl> triggerLeftRight;
  // Taken when the object is created.
  engine::Ref<engine::Rigidbody> rigidBody;
  engine::Ref<EnemyModelBehaviour> modelBehaviour;
  engine::Ref<EnemySound> enemySound;  // the first in the car's hierarchy
  // Written by the car's body trigger when it is created.
  engine::Ref<engine::Collider> mainCollider;

  float timeInit = 0.0f;  // game time of the last placing
  bool oppositeDirection = false;
  int group = 0;  // index of the car's template in the pool's template list
  float delta = 0.0f;
  float diffSpeed = 0.0f;
  float distanceBetweenEnemyCars = 0.0f;
  float timeToContact = 0.0f;

 private:
  void UpdatePoliceSight();
  // PlayerTransform once the cached one is gone: searched once per placing.
  engine::Transform* LookUpPlayerTransform();
  // CalculateSpeedChange with both movers at hand.
  void SpeedChange(const PlayerTrackController& own, const PlayerTrackController& other,
                   const EnemyCarControler& otherEnemy);

  std::vector<engine::Ref<EnemyCarTriggerDriveControl>> driveControls_;  // taken when created
};

}  // namespace game
