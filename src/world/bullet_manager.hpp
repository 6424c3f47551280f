#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particle_emitter.hpp"

namespace game {

class BulletScript;

// The lane-block world's bullets: a pool of 10 copies of the bullet template and the firing
// routine, which fires alternately from the left and the right muzzle every
// `delayBetweenBullets` (scaled by the run's time scale and high-speed multiplier) while the
// game mode has bullets. Bullets pass through the firing car and the road's trigger volumes
// (layer matrix).
class BulletManager : public engine::Component {
 public:
  static constexpr int kPoolSize = 10;
  static constexpr int kExplosionsInPlay = 16;  // room reserved; more grow the list once

  static BulletManager* Instance();

  void Awake() override;

  void StartShooting();
  void StopShooting() { StopRoutine("Shooting"); }
  void Fire();
  void Fire(engine::Vector3 pos, engine::Vector3 direction, engine::Quaternion rotation);
  void SetBulletAsInactive(BulletScript& bullet);
  // Keeps an explosion of a destroyed target until its emitter has played, then hands the copy
  // back to its pool (hits would otherwise grow the pool without end). A copy taken again from
  // the pool plays again.
  void ReturnWhenPlayed(engine::GameObject& explosion);
  void Update() override;

  // Raised with every bullet fired (the headless player counts shots).
  engine::Event<BulletScript&> Fired{"BulletManager.Fired"};

  std::string bulletTemplate;
  engine::Ref<engine::Transform> bulletsParent;
  engine::Ref<engine::Transform> playerCar;
  engine::Ref<engine::Transform> leftPos;
  engine::Ref<engine::Transform> rightPos;
  float delayBetweenBullets = 0.15f;
  std::vector<engine::Ref<BulletScript>> unusedBullets;
  std::vector<engine::Ref<BulletScript>> usedBullets;

 private:
  engine::Routine Shooting();
  [[nodiscard]] static int Bullets();

  static engine::Ref<BulletManager> instance_;
  std::vector<engine::Ref<engine::ParticleEmitter>> explosions_;
};

// One bullet: flies `bulletVelocity` units per physics step along its direction and returns to
// the pool beyond `flyDistance` or on its first contact.
class BulletScript : public engine::Component {
 public:
  // Which muzzle fires next, shared by every bullet.
  static inline bool carSide = false;

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void PrepareForFire(engine::Vector3 leftPos, engine::Vector3 rightPos, engine::Vector3 direction,
                      engine::Quaternion bulletRot);

  float flyDistance = 100.0f;
  float bulletVelocity = 2.0f;
  float distanceFromCarOffset = 0.0f;
  float distanceFromRoad = 0.0f;
  float sideOffset = 0.0f;
  engine::Vector3 bulletDirection;
  engine::Vector3 firePosition;
  bool isActive = false;

 private:
  void ReturnToPool();
};

// The hit points of a waypoint-traffic car or an obstacle: two hits of different bullets destroy
// it with the defaults (a car is parked, an obstacle switched off), with an explosion.
class BulletCollisionObserver : public engine::Component {
 public:
  static constexpr float kFullHealth = 100.0f;

  // Raised with every target destroyed (the headless player counts them).
  static inline engine::Event<engine::GameObject&> OnDestroyed{"BulletCollisionObserver.OnDestroyed"};

  void Awake() override { ResetBulletCollisionObserver(); }
  void OnEnable() override { ResetBulletCollisionObserver(); }
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ResetBulletCollisionObserver();
  void RegisterHit(float impact, engine::Transform& source);

  float bulletImpact = 50.0f;
  float health = kFullHealth;
  engine::Ref<engine::Component> thisEnemyVehicle;
  engine::Ref<engine::Component> thisObstacle;
  engine::Ref<engine::GameObject> bulletLastHit;

 private:
  void FindTarget();
  bool targetFound_ = false;
};

}  // namespace game
