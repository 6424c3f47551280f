#include "src/world/enemy_car_controler.hpp"

#include "src/foundation/values/conf.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/run/track/track_element.hpp"
#include "src/world/enemy_car_trigger.hpp"
#include "src/world/enemy_car_trigger_drive_control.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/enemy_model_behaviour.hpp"
#include "src/world/enemy_sound.hpp"
#include "src/world/police.hpp"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

void EnemyCarControler::Awake() {
  trackController = GetGameObject().GetComponent<PlayerTrackController>();
  engine::Rigidbody* body = GetGameObject().GetComponentInChildren<engine::Rigidbody>(true);
  rigidBody = body;
  movingTrans_ = body ? &body->GetTransform() : &GetTransform();
  modelBehaviour = GetGameObject().GetComponent<EnemyModelBehaviour>();
  enemySound = GetGameObject().GetComponentInChildren<EnemySound>(true);
  for (EnemyCarTriggerDriveControl* trigger : GetGameObject().GetComponentsInChildren<EnemyCarTriggerDriveControl>(true))
    driveControls_.emplace_back(trigger);
}

engine::Transform* EnemyCarControler::LookUpPlayerTransform() {
  if (playerLookedUp_) return nullptr;
  playerLookedUp_ = true;
  PlayerVehicleController* player = PlayerVehicleController::Instance();
  playerTransform_ = player ? player->MovingTransform() : nullptr;
  return playerTransform_.Get();
}

engine::Transform* EnemyCarControler::PoliceTransform() {
  Police* police = Police::instance.Get();
  return police ? &police->GetTransform() : nullptr;
}

// --- placing and parking -------------------------------------------------------------------

void EnemyCarControler::Init(TrackElement& track, int targetLane, float progress, float speed, bool oppositeTraffic,
                             bool changeLane) {
  if (isUsed) return;
  timeInit = engine::Time::GameTime();
  isUsed = true;
  oppositeDirection = oppositeTraffic;
  PlayerTrackController* mover = trackController.Get();
  if (mover) {
    mover->oppositeTraffic = oppositeTraffic;
    mover->currentElement = &track;
    mover->lane = targetLane;
    mover->targetLane = targetLane;
    mover->progress = progress;
    float segmentProgress = 0.0f;
    mover->segment = mover->GetSegmentFromProgress(targetLane, targetLane, progress, segmentProgress);
    mover->segmentProgress = segmentProgress;
    mover->speed = speed;
  }
  defaultSpeed_ = speed;

  SetActiveWithChildren(GetGameObject(), true);
  // "InitializeVehicle" on the car's parts: the drive-control triggers are the parts that have it,
  // called directly so that placing builds no list of the car's objects.
  for (const auto& trigger : driveControls_)
    if (EnemyCarTriggerDriveControl* control = trigger.Get()) control->InitializeVehicle();
  if (EnemyCarTriggerDriveControl* side = triggerLeftRight.Get()) side->ClearList();
  if (mover) mover->changeLaneDuration = Conf::changeLaneDuration;
  StopRoutine("ChangeLaneCoro");
  if (changeLane) StartRoutine("ChangeLaneCoro", ChangeLaneCoro());
  if (EnemyModelBehaviour* model = modelBehaviour.Get()) model->InitializeLights(oppositeDirection);
  if (EnemySound* sound = enemySound.Get()) sound->PlaySound();
  playerLookedUp_ = false;
}

void EnemyCarControler::Disable() {
  if (dontDestroy) return;
  if (EnemyCarTriggerDriveControl* side = triggerLeftRight.Get()) side->ClearList();
  isUsed = false;
  if (engine::Collider* body = mainCollider.Get())
    if (CollisionService* collisions = CollisionService::Instance()) collisions->RemoveColliderFromList(*body);
  GetTransform().SetPosition({static_cast<float>(engine::Random::Range(kParkingMin, kParkingMax)),
                              static_cast<float>(engine::Random::Range(kParkingMin, kParkingMax)),
                              static_cast<float>(engine::Random::Range(kParkingMin, kParkingMax))});
  SetActiveWithChildren(GetGameObject(), false);
  StopRoutine("ChangeLaneCoro");
}

void EnemyCarControler::FixedUpdate() {
  // The chain ended under the car (its piece has no neighbour left to drive into): back to the
  // pool, rather than standing where it stopped.
  if (!isUsed || dontDestroy) return;
  const PlayerTrackController* mover = trackController.Get();
  if (mover && !mover->currentElement)
    if (EnemyCarsManager* traffic = EnemyCarsManager::Instance()) traffic->DisableVehicle(this);
}

// --- police --------------------------------------------------------------------------------

namespace {
// Vector3::Distance(a, b) < kPoliceSightDistance, without the square root. The float square root
// is monotonic and 200 a float, so for the float sum of squares d the test sqrt(d) < 200 holds
// exactly when d < 40000 (also a float): the largest float below 40000 is 40000 - 2^-8, whose
// root, 200 - 9.8e-6, lies below the midpoint 200 - 7.6e-6 between 200 and the float before it,
// so it rounds below 200. A NaN fails both tests.
bool WithinPoliceSight(Vector3 a, Vector3 b) {
  static_assert(EnemyCarControler::kPoliceSightDistance == 200.0f);
  return (a - b).SqrMagnitude() < 40000.0f;
}
}  // namespace

void EnemyCarControler::Update() { UpdatePoliceSight(); }

void EnemyCarControler::UpdatePoliceSight() {
  const engine::Transform* police = PoliceTransform();
  if (!police) return;
  PlayerTrackController* mover = trackController.Get();
  const engine::Transform* moving = movingTrans_.Get();
  const engine::Transform* player = PlayerTransform();
  if (!mover || !moving || !player) return;
  const Vector3 at = police->Position();
  inPoliceSight_ = WithinPoliceSight(moving->Position(), at) && WithinPoliceSight(player->Position(), at);
  // The frame's length is read only where the speed moves.
  if (inPoliceSight_) {
    mover->speed = Mathf::Lerp(mover->speed, kPoliceSightSpeed, engine::Time::DeltaTime());
  } else if (Mathf::Abs(defaultSpeed_ - mover->speed) > kSpeedBackThreshold) {
    mover->speed = Mathf::Lerp(mover->speed, defaultSpeed_, engine::Time::DeltaTime());
  }
}

// --- contacts between cars -----------------------------------------------------------------

bool EnemyCarControler::AllowCollisions() const { return engine::Time::GameTime() >= timeInit + kPlacingGrace; }

void EnemyCarControler::CollideWithOtherEnemy(engine::Collider& col) {
  if (!isUsed || AllowCollisions()) return;
  // The police car is on the car layer too but is no traffic car.
  const EnemyCarTrigger* trigger = col.GetGameObject().GetComponent<EnemyCarTrigger>();
  EnemyCarControler* other = trigger ? trigger->enemyCarControler.Get() : nullptr;
  if (!other || other == this) return;
  EnemyCarsManager* traffic = EnemyCarsManager::Instance();
  if (!traffic) return;
  // A car placed within its own 0.2 s removes this one as well, but once switched off it never
  // hears the contact: settle both sides here.
  const bool mutual = other->isUsed && !other->AllowCollisions();
  traffic->DisableVehicle(other);
  if (mutual) traffic->DisableVehicle(this);
}

namespace {
// The size of a body collider's world bounds, zero without one.
Vector3 SizeOf(const engine::Collider* body) { return body ? body->Bounds().Size() : Vector3::Zero(); }
}  // namespace

Vector3 EnemyCarControler::GetSizeMainCollider() const { return SizeOf(mainCollider.Get()); }

void EnemyCarControler::AvoidCrash(EnemyCarControler* otherEnemy) {
  // Each reference is looked up once: nothing below destroys objects.
  PlayerTrackController* own = trackController.Get();
  if (!own || !otherEnemy) return;
  const TrackElement* ownPiece = own->currentElement.Get();
  if (!ownPiece) return;
  PlayerTrackController* other = otherEnemy->trackController.Get();
  if (!other) return;
  const TrackElement* otherPiece = other->currentElement.Get();
  // The test of the shared piece first: both tests are free of effects, and when it holds the
  // next piece is not looked up.
  const bool otherInFront = (otherPiece == ownPiece && other->progress > own->progress) ||
                            (otherPiece && otherPiece == ownPiece->Next());
  PlayerTrackController* front = otherInFront ? other : own;
  PlayerTrackController* rear = otherInFront ? own : other;
  if (front->speed < rear->speed + 1.0f) {
    SpeedChange(*own, *other, *otherEnemy);
    front->speed += delta;
    rear->speed -= delta;
  }
}

void EnemyCarControler::CalculateSpeedChange(EnemyCarControler& otherEnemy) {
  const PlayerTrackController* own = trackController.Get();
  const PlayerTrackController* other = otherEnemy.TrackController();
  if (!own || !other) return;
  SpeedChange(*own, *other, otherEnemy);
}

void EnemyCarControler::SpeedChange(const PlayerTrackController& own, const PlayerTrackController& other,
                                    const EnemyCarControler& otherEnemy) {
  diffSpeed = Mathf::Abs(own.speed - other.speed);
  const engine::Rigidbody* ownBody = rigidBody.Get();
  const engine::Rigidbody* otherBody = otherEnemy.rigidBody.Get();
  const float between = ownBody && otherBody ? Vector3::Distance(ownBody->Position(), otherBody->Position()) : 0.0f;
  distanceBetweenEnemyCars = Mathf::Max(
      between - SizeOf(mainCollider.Get()).z * 0.5f - SizeOf(otherEnemy.mainCollider.Get()).z * 0.5f, kMinGap);
  timeToContact = diffSpeed > 0.0f ? distanceBetweenEnemyCars / diffSpeed : Mathf::Infinity;
  // distance / (timeToContact x 30) is diffSpeed / 30; the closed form needs no division by a
  // zero speed difference.
  delta = Mathf::Clamp(diffSpeed / kExchangeDivisor, kMinExchange, kMaxExchange);
}

// --- lane changes --------------------------------------------------------------------------

void EnemyCarControler::ChangeLane() {
  PlayerTrackController* mover = trackController.Get();
  const int d = engine::Random::Range(0, 2);
  if (mover) {
    const int ownTarget = mover->targetLane;
    const int lane = mover->lane;
    const EnemyCarTriggerDriveControl* side = triggerLeftRight.Get();
    const auto neighboursAllow = [side](auto allowed) {
      if (!side) return true;
      for (const auto& entry : side->listEnemiesInNeighbornhood) {
        const EnemyCarTriggerDriveControl* neighbour = entry.Get();
        const EnemyCarControler* car = neighbour ? neighbour->enemyCarControler.Get() : nullptr;
        const PlayerTrackController* theirs = car ? car->TrackController() : nullptr;
        if (theirs && !allowed(theirs->targetLane)) return false;
      }
      return true;
    };
    if (d == 1) {
      bool allowed = neighboursAllow([ownTarget](int theirs) { return theirs <= ownTarget; });
      if (oppositeDirection) allowed = allowed && Conf::oppositeLanesAmount >= 2 && lane < Conf::oppositeLanesAmount - 1;
      if (lane == Conf::roadEdge - 1) allowed = false;
      if (allowed) mover->TurnRight();
    } else {
      bool allowed = neighboursAllow([ownTarget](int theirs) { return theirs >= ownTarget; });
      if (!oppositeDirection) allowed = allowed && lane > Conf::oppositeLanesAmount;
      if (lane == Conf::roadEdge) allowed = false;
      if (allowed) mover->TurnLeft();
    }
  }
  OnLaneChange.Raise();
}

engine::Routine EnemyCarControler::ChangeLaneCoro() {
  while (true) {
    co_await engine::WaitForSeconds{engine::Random::Range(Conf::minIntervalChangeLane, Conf::maxIntervalChangeLane)};
    ChangeLane();
  }
}

}  // namespace game
