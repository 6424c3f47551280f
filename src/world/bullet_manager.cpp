/*
 * Fires pooled bullets, moves them and counts their hits on cars and obstacles. The firing routine
 * takes the bullet waiting longest, places it at a muzzle and switches it on; each physics step
 * moves it until it has flown too far or touches something, which puts it back at the end of the
 * pool. A contact is first passed to the target, whose health falls until it is removed with an
 * explosion, and the manager holds that explosion until it has played.
 */
#include "src/world/bullet_manager.hpp"

#include <algorithm>

#include "src/foundation/pool/object_pool_manager.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/effects_controller.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/obstacle.hpp"

namespace game {

engine::Ref<BulletManager> BulletManager::instance_;

namespace {
// A destroyed target's explosion goes back to its pool once played.
void KeepUntilPlayed(engine::GameObject* explosion) {
  if (!explosion) return;
  if (BulletManager* gun = BulletManager::Instance()) gun->ReturnWhenPlayed(*explosion);
}
}  // namespace

BulletManager* BulletManager::Instance() { return CachedInstance(instance_); }

int BulletManager::Bullets() {
  const GameplayController* run = GameplayController::Instance();
  return run ? run->Bullets() : 0;
}

void BulletManager::Awake() {
  instance_ = this;
  explosions_.reserve(kExplosionsInPlay);
  // Bullets fly through the firing car and the road's trigger volumes.
  const int bullet = Layers::BulletLayer();
  for (int other : {Layers::CarLayer(), Layers::CarTriggerLayer(), Layers::ExitTriggerLayer(),
                    Layers::EnterTriggerLayer(), Layers::BarrierLayer(), Layers::BulletLayer()})
    if (bullet >= 0 && other >= 0) engine::Physics::IgnoreLayerCollision(bullet, other);
  if (bulletTemplate.empty() || !engine::Engine::Current().GetResources().HasTemplate(bulletTemplate)) {
    engine::Debug::LogError("BulletManager: no bullet template \"" + bulletTemplate + "\"; nothing can be fired");
    return;
  }
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* copy = engine::Instantiate(bulletTemplate, bulletsParent.Get());
    BulletScript* bullet = copy ? copy->GetComponent<BulletScript>() : nullptr;
    if (!bullet) continue;
    copy->SetActive(false);
    unusedBullets.emplace_back(bullet);
  }
}

void BulletManager::ReturnWhenPlayed(engine::GameObject& explosion) {
  auto* emitter = explosion.GetComponent<engine::ParticleEmitter>();
  if (!emitter) return;
  // An emitter that is not playing would be taken for finished and handed back by the next Update.
  if (!emitter->IsPlaying()) emitter->Play();
  explosions_.emplace_back(emitter);
}

void BulletManager::Update() {
  for (std::size_t i = 0; i < explosions_.size();) {
    engine::ParticleEmitter* emitter = explosions_[i].Get();
    if (emitter && emitter->IsPlaying()) {
      ++i;
      continue;
    }
    if (emitter) ObjectPoolManager::Unspawn(&emitter->GetGameObject());
    // The last entry fills the freed slot, so `i` stays put to examine it next; the order of the
    // list is not kept.
    explosions_[i] = explosions_.back();
    explosions_.pop_back();
  }
}

void BulletManager::StartShooting() {
  StopRoutine("Shooting");
  StartRoutine("Shooting", Shooting());
}

engine::Routine BulletManager::Shooting() {
  // Bullets are tested here only once. If they run out later the loop goes on and Fire does
  // nothing, so shots resume when there are bullets again.
  if (Bullets() <= 0) co_return;
  for (;;) {
    Fire();
    const GameplayState* state = GameplayState::Instance();
    // Worked out anew after every Fire call: 0.15 with a time scale of 2 and a multiplier of 1
    // waits 0.3 seconds.
    co_await engine::WaitForSeconds{delayBetweenBullets * GameplayState::gameTimeScale *
                                    (state ? state->highSpeedMultiplier : 1.0f)};
  }
}

void BulletManager::Fire() {
  if (Bullets() < 1) return;
  const engine::Transform* car = playerCar.Get();
  if (!car) return;
  const float yaw = car->EulerAngles().y;
  // Only the yaw enters the direction, so bullets fly level even when the car is pitched or
  // rolled; the bullet object still takes the full rotation.
  const engine::Vector3 direction = engine::Quaternion::Euler(0.0f, yaw, 0.0f) * engine::Vector3::Forward();
  Fire(car->Position(), direction, car->Rotation());
}

void BulletManager::Fire(engine::Vector3, engine::Vector3 direction, engine::Quaternion rotation) {
  if (unusedBullets.empty()) return;
  const engine::Ref<BulletScript> next = unusedBullets.front();
  unusedBullets.erase(unusedBullets.begin());
  BulletScript* bullet = next.Get();
  // The entry has already left the pool, so a bullet destroyed meanwhile is dropped for good and
  // this shot is skipped.
  if (!bullet) return;
  const engine::Vector3 left = leftPos ? leftPos->Position() : GetTransform().Position();
  const engine::Vector3 right = rightPos ? rightPos->Position() : GetTransform().Position();
  bullet->PrepareForFire(left, right, direction, rotation);
  usedBullets.push_back(next);
  Fired.Raise(*bullet);
}

// Can be called twice for one bullet: it leaves the used list if it is there and enters the pool
// only if it is not, since a second entry would let a bullet still in flight be fired again.
void BulletManager::SetBulletAsInactive(BulletScript& bullet) {
  const auto used = std::find_if(usedBullets.begin(), usedBullets.end(),
                                 [&bullet](const engine::Ref<BulletScript>& each) { return each.Get() == &bullet; });
  if (used != usedBullets.end()) usedBullets.erase(used);
  if (std::none_of(unusedBullets.begin(), unusedBullets.end(),
                   [&bullet](const engine::Ref<BulletScript>& each) { return each.Get() == &bullet; }))
    unusedBullets.emplace_back(&bullet);
  bullet.GetGameObject().SetActive(false);
}

void BulletScript::PrepareForFire(engine::Vector3 leftPos, engine::Vector3 rightPos, engine::Vector3 direction,
                                  engine::Quaternion bulletRot) {
  // Flipped before use, so from the initial false the first shot leaves from the left muzzle and
  // the second from the right.
  carSide = !carSide;
  bulletDirection = direction;
  engine::Transform& placement = GetTransform();
  placement.SetRotation(bulletRot);
  placement.SetPosition(carSide ? leftPos : rightPos);
  firePosition = placement.Position();
  isActive = true;
  GetGameObject().SetActive(true);
}

void BulletScript::ReturnToPool() {
  // Cleared before the bullet is handed back, so a further contact reported for it is ignored.
  isActive = false;
  if (BulletManager* manager = BulletManager::Instance()) {
    manager->SetBulletAsInactive(*this);
  } else {
    GetGameObject().SetActive(false);
  }
}

void BulletScript::FixedUpdate() {
  engine::Transform& placement = GetTransform();
  // Distance is tested before the move: with 100 and 2 per step, step 51 starts at 100 and still
  // moves, and step 52 finds 102 and returns the bullet.
  if ((placement.Position() - firePosition).Magnitude() > flyDistance) {
    ReturnToPool();
    return;
  }
  placement.SetPosition(placement.Position() + bulletDirection * bulletVelocity);
}

void BulletScript::OnTriggerEnter(engine::Collider& other) {
  if (!isActive) return;
  // The hit is handed to the target before the bullet leaves: once it is switched off, the
  // target would no longer hear the contact. A target that heard it first counts it once.
  if (auto* target = other.GetGameObject().GetComponent<BulletCollisionObserver>())
    if (engine::Collider* own = GetGameObject().GetComponent<engine::Collider>()) target->OnTriggerEnter(*own);
  ReturnToPool();
}

void BulletCollisionObserver::Start() { FindTarget(); }

void BulletCollisionObserver::FindTarget() {
  thisEnemyVehicle = GetGameObject().GetComponent<EnemyVehicle>();
  Obstacle* obstacle = GetGameObject().GetComponent<Obstacle>();
  // An EnemyVehicle may itself be the Obstacle found; the cast keeps it out of `thisObstacle`, so
  // the obstacle branch does not switch a car off.
  thisObstacle = obstacle && !dynamic_cast<EnemyVehicle*>(obstacle) ? obstacle : nullptr;
  targetFound_ = true;
}

void BulletCollisionObserver::ResetBulletCollisionObserver() {
  health = kFullHealth;
  bulletLastHit = nullptr;
}

void BulletCollisionObserver::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& bullet = other.GetGameObject();
  if (bullet.Layer() != Layers::BulletLayer() || bulletLastHit.Get() == &bullet) return;
  bulletLastHit = &bullet;
  RegisterHit(bulletImpact, other.GetTransform());
}

void BulletCollisionObserver::RegisterHit(float impact, engine::Transform& source) {
  // With an impact of 40 health goes 60, 20, -20, so the third hit destroys.
  health -= impact;
  if (health > 0.0f) return;
  // Refilled before the layer is looked at, so a target on neither layer below just starts over
  // with full health.
  ResetBulletCollisionObserver();
  // A target hit in the frame it was placed has not started yet.
  if (!targetFound_) FindTarget();
  engine::GameObject& target = GetGameObject();
  if (target.Layer() == Layers::EnemyCarLayer()) {
    auto* vehicle = dynamic_cast<EnemyVehicle*>(thisEnemyVehicle.Get());
    if (!vehicle) return;
    if (EnemyVehicleManager* manager = EnemyVehicleManager::Instance()) manager->SetVehicleDisabled(*vehicle);
    if (EffectsController* effects = EffectsController::Instance()) KeepUntilPlayed(effects->ExplodeCar(&target.GetTransform()));
    OnDestroyed.Raise(target);
    return;
  }
  if (target.Layer() == Layers::ObstacleLayer()) {
    if (thisObstacle) LevelElement::SetActiveBelow(target, false);
    if (EffectsController* effects = EffectsController::Instance()) KeepUntilPlayed(effects->ExplodeObstacle(&source));
    OnDestroyed.Raise(target);
  }
}

}  // namespace game
