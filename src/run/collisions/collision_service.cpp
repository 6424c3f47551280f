/*
 * Turns contacts into the consequences of a crash and decides whether the run goes on. Both
 * RegisterCollision forms filter by layer, ask CrashAllowed, take a life through LoseLife, and
 * then either schedule Restart or mark the run as over. Side barriers take another path, in which
 * BarrierCollision sets and clears a flag on the bike for the barrier held in actualBarrier. The
 * collider list is separate bookkeeping that does not affect crashes here.
 */
#include "src/run/collisions/collision_service.hpp"

#include <algorithm>

#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

engine::Ref<CollisionService> CollisionService::instance_;

namespace {

// Up to this many contacts fit without the list reallocating during play; more still work.
constexpr std::size_t kContactListCapacity = 32;

void PlaySound(SoundController::SoundType type) {
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(type);
}

void SetCountingDistance(bool on) {
  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->allowCountDistance = on;
}

}  // namespace

CollisionService* CollisionService::Instance() { return CachedInstance(instance_); }

void CollisionService::Awake() {
  vehicle_ = GetGameObject().GetComponent<PlayerVehicleController>();
  model_ = GetGameObject().GetComponent<ModelTilt>();
  listColliders_.reserve(kContactListCapacity);
  // This name must match the one given to Invoke, through which the delayed restart arrives.
  RegisterMessage("Restart", [this](std::string_view) { Restart(); });
}

bool CollisionService::CrashAllowed(const PlayerVehicleController& bike) const {
  const GameplayController* run = GameplayController::Instance();
  if (run && run->gameOver) return false;
  if (bike.isVehicleInactive) return false;
  // The comparison is strict: after a crash at 10 s, one at exactly 11 s is still refused. As the
  // last time starts at 0, nothing registers in the first second of game time either.
  return engine::Time::GameTime() - lastCollisionTime > kCrashCooldown;
}

// Callers ask IsGameOver only after this, so that LifeLost has already run. Distance counting
// stays off until Restart turns it on again.
void CollisionService::LoseLife(PlayerVehicleController& bike) {
  lastCollisionTime = engine::Time::GameTime();
  SetCountingDistance(false);
  if (GameplayController* run = GameplayController::Instance()) run->LifeLost();
  bike.speed = kCrashSpeed;
}

void CollisionService::RegisterCollision(int layer) {
  if (layer == Layers::BarrierLayer())
    if (ModelTilt* tilt = model_.Get()) tilt->ShakeAnimation();
  if (layer != Layers::BarrierCrashLayer()) return;
  PlayerVehicleController* bike = vehicle_.Get();
  if (!bike || bike->Finished() || !CrashAllowed(*bike)) return;

  PlaySound(SoundController::SoundType::CrashHard);
  LoseLife(*bike);
  bike->VehicleCollision(nullptr);
  forceShiftReset = true;
  GameplayController* run = GameplayController::Instance();
  // Without a gameplay controller the bike restarts as if the run went on.
  if (!run || !run->IsGameOver()) {
    Invoke("Restart", kCrashCooldown);
    return;
  }
  // Set before the offer is shown, so that CrashAllowed refuses further crashes while it is open.
  run->gameOver = true;
  if (GuiController* gui = GuiController::Instance()) {
    gui->ShowVideoBoard();
  } else {
    engine::Debug::LogError("CollisionService: no GuiController for the continue offer; the run ends");
    run->GameOver();
  }
}

void CollisionService::RegisterCollision(int layer, EnemyCarControler* collisionVehicle) {
  if (layer != Layers::EnemyCarLayer()) return;
  PlayerVehicleController* bike = vehicle_.Get();
  if (!bike) return;
  PlayerTrackController* car = collisionVehicle ? collisionVehicle->TrackController() : nullptr;
  // The contact costs nothing here, but the car still takes half the bike's speed: 120 gives 60.
  if (!registerCollisions || bike->Finished()) {
    if (car) car->speed = bike->speed / 2.0f;
    return;
  }
  if (!CrashAllowed(*bike)) return;

  if (PlayerVehicleControler* score = PlayerVehicleControler::Instance()) score->CancelCloseOvertake(collisionVehicle);
  // Must be read before LoseLife overwrites the bike's speed. Speeds of 100 and 80 make a light
  // crash; 100 and 70 differ by exactly 30 and make a hard one, as does a contact without a car.
  const bool light = car && engine::Mathf::Abs(bike->speed - car->speed) < kLightCrashSpeedDifference;
  PlaySound(light ? SoundController::SoundType::CrashLight : SoundController::SoundType::CrashHard);
  lastCollisionVehicle = collisionVehicle;
  LoseLife(*bike);
  // LoseLife has already set the bike to 50, so the car gets 25 whatever the speed at impact.
  if (car) car->speed = bike->speed / 2.0f;
  bike->VehicleCollision(collisionVehicle);
  GameplayController* run = GameplayController::Instance();
  if (!run || !run->IsGameOver()) {
    Invoke("Restart", kCrashCooldown);
    return;
  }
  run->gameOver = true;
  run->GameOver();
}

void CollisionService::BarrierCollision(bool active, engine::Collider& barrier) {
  PlayerVehicleController* bike = vehicle_.Get();
  if (active) {
    actualBarrier = &barrier;
    if (bike) bike->barrierCollision = true;
    if (ModelTilt* tilt = model_.Get()) tilt->ShakeAnimation();
    return;
  }
  // Only the barrier entered last can end the hold. After entering a first and then a second one,
  // leaving the first changes nothing and leaving the second clears the flag.
  if (actualBarrier.Id() != barrier.Id()) return;
  if (bike) bike->barrierCollision = false;
  actualBarrier.Reset();
}

void CollisionService::Restart() {
  SetCountingDistance(true);
  if (PlayerVehicleController* bike = vehicle_.Get()) {
    bike->RestartVehicle();
    bike->barrierCollision = false;
  }
  actualBarrier.Reset();
  forceShiftReset = false;
}

void CollisionService::AddColliderToList(engine::Collider& col) {
  const engine::ObjectId id = col.Id();
  // A collider already listed is not added again, so ListSize counts colliders and not enter
  // events.
  for (const auto& entry : listColliders_)
    if (entry.Id() == id) return;
  listColliders_.emplace_back(&col);
}

void CollisionService::RemoveColliderFromList(engine::Collider& col) {
  const engine::ObjectId id = col.Id();
  std::erase_if(listColliders_, [id](const engine::Ref<engine::Collider>& entry) { return entry.Id() == id; });
}

bool CollisionService::IsListNotEmpty() {
  // Pruning comes before the answer, so stale entries alone make the list count as empty.
  std::erase_if(listColliders_, [](const engine::Ref<engine::Collider>& entry) {
    const engine::Collider* col = entry.Get();
    return !col || col->IsDestroyRequested() || !col->IsActiveAndEnabled();
  });
  return !listColliders_.empty();
}

}  // namespace game
