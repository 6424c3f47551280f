/*
 * Runs the police car from its activation through the chase. OnEnable decides whether the car may
 * appear and resets the chase state; Update measures the distance to the player, raises the
 * one-time closeness events and, once the chase has started, calls ChaseStep. That step works out
 * speed and heading first, because the body velocity, the smoke, the car's rotation and the wheels
 * are derived from them. The trigger handlers work apart from the chase and pass contacts from
 * behind to CollisionService.
 */
#include "src/world/police.hpp"

#include "engine/math/euler_pitch_roll.hpp"
#include "engine/math/rotation_memo.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/track/track_element.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

bool Police::present = false;

namespace {
constexpr float kVeryCloseSlowDistance = 10.0f;  // very close: slower than the player within it
constexpr float kHardAdjustDistance = 8.0f;      // within it the speed adjusts at rate 30
constexpr float kSlowerShare = 0.75f;
constexpr float kFasterShare = 1.25f;
constexpr float kVeryCloseRate = 2.0f;
constexpr float kChaseRate = 1.0f;
constexpr float kHardRate = 30.0f;
constexpr float kHeadingRate = 2.0f;
constexpr float kTurnAngleFactor = 30.0f;
constexpr float kSmokeAngle = 5.0f;
constexpr float kLocalSmoke = 0.05f;
constexpr float kVeryCloseTurnRate = 5.0f;
constexpr float kChaseTurnRate = 2.5f;
// At speed 50 a frame of 0.02 s covers 1 unit and so turns the wheels by 30 degrees.
constexpr float kWheelSpin = 30.0f;  // degrees per unit of distance
constexpr float kPlayerRetry = 1.0f;  // seconds between searches for a missing player
constexpr float kMinLook = 1e-6f;    // below this squared length a direction gives no facing

void SetEmission(const std::vector<engine::Ref<engine::ParticleEmitter>>& emitters, float value) {
  for (const auto& emitter : emitters) {
    if (engine::ParticleEmitter* each = emitter.Get()) {
      each->rateOverTime = value;
      each->rateOverDistance = value;
    }
  }
}
}  // namespace

void Police::SetSmokeWorldEmission(float value) {
  smokeWorldEmission_ = value;
  SetEmission(smokeWorld, value);
}

void Police::SetSmokeLocalEmission(float value) {
  smokeLocalEmission_ = value;
  SetEmission(smokeLocal, value);
}

// --- waking --------------------------------------------------------------------------------

bool Police::Wake() {
  const TrackElement* piece = GetGameObject().GetComponentInParent<TrackElement>();
  // All conditions must hold, and `present` keeps a second car from waking during a chase. Level
  // 10 passes the last test, level 12 leaves a remainder of 2 and fails.
  return piece && piece->police && !present && Values::level.Value() % 5 == 0;
}

void Police::OnEnable() {
  if (!Wake()) {
    GetGameObject().SetActive(false);
    return;
  }
  instance = this;
  present = true;
  for (const auto& bar : lights)
    if (engine::GameObject* object = bar.Get()) object->SetActive(false);
  SetAdditionalLights(false);
  SetSmokeWorldEmission(0.0f);
  SetSmokeLocalEmission(0.0f);
  // Equal headings give a turn angle of zero until the heading first moves.
  direction_ = prevDirection_ = GetTransform().Forward();
  speed_ = 0.0f;
  started_ = close_ = veryClose_ = false;
}

void Police::OnDestroy() {
  // Another police car may have taken the slot since, so only the car it refers to clears it.
  if (instance.Id() == Id()) instance.Reset();
}

// --- properties ----------------------------------------------------------------------------

void Police::SetLightState(bool value) {
  if (engine::GameObject* first = lights[0].Get()) first->SetActive(value);
  if (engine::GameObject* second = lights[1].Get()) second->SetActive(!value);
  lightState_ = value;
}

void Police::SetAdditionalLights(bool active) {
  for (const auto& light : additionalLights)
    if (engine::GameObject* object = light.Get()) object->SetActive(active);
}

PlayerVehicleController* Police::PlayerVehicle() {
  if (PlayerVehicleController* cached = player_.Get()) return cached;
  const float now = engine::Time::GameTime();
  // After a search that found nothing, the next one waits: a search at 3.0 s makes calls before
  // 4.0 s return null. The negative initial time means that no search was made yet, so the first
  // call goes straight through.
  if (playerLookUpTime_ >= 0.0f && now - playerLookUpTime_ < kPlayerRetry) return nullptr;
  playerLookUpTime_ = now;
  player_ = PlayerVehicleController::Instance();
  return player_.Get();
}

engine::Transform* Police::Target() {
  PlayerVehicleController* player = PlayerVehicle();
  return player ? player->MovingTransform() : nullptr;
}

float Police::ChaseTime() const { return engine::Time::GameTime() - startTime_; }

// --- the chase -----------------------------------------------------------------------------

void Police::Update() {
  PlayerVehicleController* player = PlayerVehicle();
  engine::Transform* target = player ? player->MovingTransform() : nullptr;
  // Without a player nothing below runs, and `tail` keeps its last value.
  if (!target) return;
  const float d = Vector3::Distance(GetTransform().Position(), target->Position());
  tail = d < kTailDistance;
  // Both closeness tests run before the start test and can pass in the same frame: a first
  // distance of 20 raises OnClose, then OnVeryClose.
  if (d < kCloseDistance && !close_) {
    close_ = true;
    OnClose.Raise();
  }
  if (d < kVeryCloseDistance && !veryClose_) {
    veryClose_ = true;
    OnVeryClose.Raise();
    GetTransform().SetParent(nullptr, true);
  }
  // The frame that first comes within the start distance only records the time; ChaseStep runs
  // from the next Update on. A distance that grows again later does not stop the chase.
  if (!started_) {
    if (d < kStartDistance) {
      started_ = true;
      startTime_ = engine::Time::GameTime();
    }
    return;
  }
  ChaseStep(d, *target, *player);
}

void Police::ChaseStep(float d, engine::Transform& target, PlayerVehicleController& player) {
  const float now = engine::Time::GameTime();
  const float dt = engine::Time::DeltaTime();
  engine::Transform& own = GetTransform();

  if (now - tick_ > kLightSwap) {
    tick_ = now;
    SetLightState(!LightState());
  }
  SetAdditionalLights(true);

  float goalSpeed = kChaseSpeed;
  float rate = kChaseRate;
  if (veryClose_) {
    // With the player at speed 40 the goal is 30 within 10 units and 50 beyond them, so the car
    // falls back when near and catches up when far.
    goalSpeed = player.speed * (d < kVeryCloseSlowDistance ? kSlowerShare : kFasterShare);
    rate = kVeryCloseRate;
  }
  if (d < kHardAdjustDistance) rate = kHardRate;
  // Comes last because it must override both the goal and the rate chosen above, whatever the
  // distance.
  if (player.isVehicleInactive || player.Finished()) {
    goalSpeed = 0.0f;
    rate = kHardRate;
  }
  // The speed covers a share of the gap each frame. From 0 toward 50 in a frame of 0.02 s, rate 1
  // gives 1, while rate 30 closes 60 percent of the gap and gives 30.
  speed_ = Mathf::Lerp(speed_, goalSpeed, rate * dt);

  const Vector3 toPlayer = target.Position() - own.Position();
  if (ChaseTime() > kHeadingDelay) {
    const Vector3 wanted = veryClose_ ? toPlayer.Normalized() : target.Forward();
    // The blend is not normalised, so during a turn the heading can be shorter than 1 and the body
    // then moves slower than speed_.
    direction_ = Vector3::Lerp(direction_, wanted, kHeadingRate * dt);
  }

  engine::Rigidbody* body = PhysicsBody();
  // Only the horizontal part is overwritten; the vertical speed stays with the physics, so falling
  // still works.
  if (body) body->velocity = {direction_.x * speed_, body->velocity.y, direction_.z * speed_};

  // Facing: toward the player while the player is ahead, else along the heading. A zero vector
  // gives no facing; the car keeps its rotation.
  const bool playerAhead = own.InverseTransformPoint(target.Position()).z > 0.0f;
  const Vector3 look = playerAhead ? toPlayer : direction_;
  const Quaternion facing = look.SqrMagnitude() > kMinLook ? Quaternion::LookRotation(look, Vector3::Up()) : own.Rotation();

  float angle = 0.0f;
  Quaternion goal = facing;
  if (veryClose_) {
    // The drift angle: the velocity just written against the rotation the car still has from
    // before, as SetRotation comes further down.
    angle = Vector3::Angle(body ? body->velocity : Vector3::Zero(), own.Forward());
    SetSmokeWorldEmission(0.0f);
    SetSmokeLocalEmission(angle > kSmokeAngle ? kLocalSmoke : 0.0f);
  } else {
    // The heading change since the last frame, scaled by speed and then enlarged. A change of 0.4
    // degrees at speed 25 gives 0.4 x 0.5 x 30 = 6 degrees, which is above the smoke limit of 5.
    angle = Vector3::Angle(direction_, prevDirection_) * Mathf::Clamp(speed_ / kChaseSpeed, 0.0f, 1.0f) * kTurnAngleFactor;
    goal = facing * Quaternion::AngleAxis(angle, Vector3::Up());
    SetSmokeWorldEmission(angle > kSmokeAngle || ChaseTime() < kStartSmoke ? 1.0f : 0.0f);
  }
  // At rate 5 a frame of 0.2 s reaches the goal in one step; the clamp keeps longer frames from
  // turning past it.
  own.SetRotation(Quaternion::Lerp(own.Rotation(), goal,
                                   Mathf::Clamp01((veryClose_ ? kVeryCloseTurnRate : kChaseTurnRate) * dt)));

  // An angle of 6 steers the front wheels by -6 degrees, or by -12 when very close.
  const float steer = -angle * (veryClose_ ? 2.0f : 1.0f);
  // Every wheel spins by the same turn about its own x axis, after the first two took the steer.
  // Wheels that start the step alike end it alike.
  const Quaternion spin = Quaternion::Euler(speed_ * dt * kWheelSpin, 0.0f, 0.0f);
  // Steer and spin are the same for all wheels within a frame, so a result depends only on the
  // wheel's starting rotation. Both change by the next frame, which is why these are locals and
  // not members.
  engine::LastResult<Quaternion, Quaternion> steered;
  engine::LastResult<Quaternion, Quaternion> spun;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    engine::Transform* wheel = wheels[i].Get();
    if (!wheel) continue;
    // The index counts missing wheels too: if wheel 0 is gone, only wheel 1 steers.
    if (i < 2) {
      wheel->SetLocalRotation(steered.Get(wheel->LocalRotation(), [&](Quaternion local) {
        // Only the pitch and roll are kept: the heading is the steer.
        const engine::PitchRoll kept = engine::EulerPitchRoll(local);
        return Quaternion::Euler(kept.x, steer, kept.z) * spin;
      }));
    } else {
      wheel->SetLocalRotation(spun.Get(wheel->LocalRotation(), [&](Quaternion local) { return local * spin; }));
    }
  }
  // Saved after the turn angle was taken; saved any earlier, that angle would be zero.
  prevDirection_ = direction_;
}

// --- contact with the player ---------------------------------------------------------------

bool Police::ReactsTo(const engine::Collider& other) const {
  const engine::GameObject& object = other.GetGameObject();
  return object.Layer() == Layers::CarLayer() && !object.CompareTag(UnallowedTag);
}

void Police::OnTriggerEnter(engine::Collider& other) {
  if (!ReactsTo(other)) return;
  // In the car's own space z points forward, so a collider level with its centre or ahead of it is
  // ignored and only one behind goes on.
  if (GetTransform().InverseTransformPoint(other.GetTransform().Position()).z >= 0.0f) return;
  CollisionService* collisions = CollisionService::Instance();
  if (!collisions) return;
  const PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  // An invincible player causes no collision. The police car's own collider goes on the service's
  // list instead, until OnTriggerExit takes it off.
  if (powerUps && powerUps->isInvicible) {
    if (engine::Collider* own = Collider()) collisions->AddColliderToList(*own);
    return;
  }
  collisions->RegisterCollision(Layers::EnemyCarLayer(), nullptr);
}

void Police::OnTriggerExit(engine::Collider& other) {
  if (!ReactsTo(other)) return;
  // The invincibility flag is not asked here, since it may have changed between entry and exit.
  if (CollisionService* collisions = CollisionService::Instance())
    if (engine::Collider* own = Collider()) collisions->RemoveColliderFromList(*own);
}

}  // namespace game
