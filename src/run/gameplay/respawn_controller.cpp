/*
 * Runs the ghost state for two users: a respawn, which blinks for a set time, and invincibility,
 * which lasts until the first overlap or until it is switched off. Both routines turn the ghost on
 * through IgnoreLayersCollision and leave it through WaitForClearance. That wait reads
 * lastTriggerTime, which IsTriggerStay keeps moving forward while something is still inside the
 * ghost trigger. Awake must run first, because it looks up the layers and collects the renderers
 * that the routines use.
 */
#include "src/run/gameplay/respawn_controller.hpp"
#include "engine/core/routine_reserve.hpp"

#include "src/run/bike/player_cars_manager.hpp"
#include "src/world/input_manager.hpp"
#include "src/world/vehicle_behaviour.hpp"

#include "engine/physics/physics.hpp"
#include "engine/render/renderer.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/screens/timers_controller.hpp"

namespace game {

engine::Ref<RespawnController> RespawnController::instance_;

namespace {
constexpr float kClearance = 0.1f;  // seconds without an overlap that end the ghost state
}  // namespace

RespawnController* RespawnController::Instance() { return CachedInstance(instance_); }

void RespawnController::Awake() {
  // The respawn runs its routines nested: one frame of each at once.
  engine::ReserveRoutineFrames(1, [this] { return RespawnRoutine(); });
  engine::ReserveRoutineFrames(1, [this] { return InvincibilityRoutine(); });
  // Two frames, because a respawn and an invincibility can both be waiting for clearance at the
  // same time.
  engine::ReserveRoutineFrames(2, [this] { return WaitForClearance(); });
  playerLayer_ = Layers::CarLayer();
  enemyLayer_ = Layers::EnemyCarLayer();
  obstacleLayer_ = Layers::ObstacleLayer();
  for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true))
    renderers_.emplace_back(renderer);
  // Comes after the layer lookups, since it passes those layer numbers to the physics.
  IgnoreLayersCollision(false);
}

void RespawnController::IgnoreLayersCollision(bool state) {
  // Both routines set this, so IsRespawning is also true during invincibility, while RespawnActive
  // covers the respawn alone.
  isRespawning_ = state;
  if (engine::GameObject* ghost = trigger.Get()) ghost->SetActive(state);
  engine::Physics::IgnoreLayerCollision(playerLayer_, enemyLayer_, state);
  engine::Physics::IgnoreLayerCollision(playerLayer_, obstacleLayer_, state);
}

void RespawnController::Respawn(bool addLife) {
  // The flag stays set through the clearance wait, so a second call during the ghost state refills
  // no health and starts no second blink.
  if (respawnActive_) return;
  GameplayState* state = GameplayState::Instance();
  if (state) {
    state->PauseGame(false);  // the running time scale, high-speed boost included
  } else {
    engine::Time::SetTimeScale(GameplayState::gameTimeScale);
  }
  // Releases the throttle, so input from before the crash does not carry over.
  if (InputManager* input = InputManager::Instance()) input->OnActionInputRegistered(InputAction::Throttle, 0.0f);
  if (state)
    if (VehicleBehaviour* car = state->playerCar.Get()) car->SetBreak(false);
  StartRoutine("Respawn", RespawnRoutine());
  if (GameplayController* run = GameplayController::Instance()) run->RefillHealth(addLife);
  // The bike is still crashed after the crash that led to the offer: restart it.
  const PlayerVehicleController* bike = PlayerVehicleController::Instance();
  if (bike && bike->isVehicleInactive)
    if (CollisionService* collisions = CollisionService::Instance()) collisions->Restart();
  if (state) state->ReturnPlayingGameState();
}

void RespawnController::SetRenderersEnabled(bool enabled) {
  for (const auto& each : renderers_)
    if (engine::Renderer* renderer = each.Get()) renderer->SetEnabled(enabled);
}

void RespawnController::FlipRenderers() {
  for (const auto& each : renderers_)
    if (engine::Renderer* renderer = each.Get()) renderer->SetEnabled(!renderer->Enabled());
}

// The end time is computed again at each fixed step, so a new overlap extends the wait. With the
// last overlap at 12.0 s it ends at the first step at or after 12.1 s; with no recent overlap it
// ends without waiting.
engine::Routine RespawnController::WaitForClearance() {
  while (engine::Time::GameTime() < lastTriggerTime + kClearance) co_await engine::NextFixedStep{};
}

engine::Routine RespawnController::RespawnRoutine() {
  respawnActive_ = true;
  IgnoreLayersCollision(true);
  for (int i = 0; i < 10; ++i) {
    // Passes 0 to 4 flip once and passes 5 to 9 flip twice, so the blinking doubles its rate
    // halfway. The wait below is divided by the flips, which keeps each pass equally long: one
    // wait of 0.5 or two of 0.25, before scaling.
    const int flips = static_cast<int>(static_cast<float>(i) * 0.2f) + 1;
    for (int flip = 0; flip < flips; ++flip) {
      FlipRenderers();
      const GameplayState* state = GameplayState::Instance();
      const float multiplier = state ? state->HighSpeedMultiplier() : 1.0f;
      co_await engine::WaitForSeconds{GameplayState::gameTimeScale * 0.5f * multiplier / static_cast<float>(flips)};
    }
  }
  // The passes make 5 + 10 = 15 flips, an odd number, so renderers that began visible are hidden
  // at this point.
  SetRenderersEnabled(true);
  co_await WaitForClearance();
  IgnoreLayersCollision(false);
  respawnActive_ = false;
}

void RespawnController::SetInvincibleActive(bool isActive) {
  // Switching off only clears the flag: the running routine notices it at its next check and still
  // waits for clearance before the ghost ends.
  invincibleEnabled_ = isActive;
  if (!isActive) return;
  // Restarting keeps a single loop alive. The stopped routine skips its ending, so the ghost and
  // the particles stay on for the new one.
  StopRoutine("Invincibility");
  StartRoutine("Invincibility", InvincibilityRoutine());
}

// The lane-world vehicle's invincibility particles, when the scene has that vehicle.
void RespawnController::ShowImmortalParticles(bool shown) {
  const PlayerCarsManager* cars = PlayerCarsManager::Instance();
  const VehicleBehaviour* car = cars ? cars->actualCar.vehicleBehaviour.Get() : nullptr;
  if (engine::GameObject* particles = car ? car->immortalParticles.Get() : nullptr) particles->SetActive(shown);
}

engine::Routine RespawnController::InvincibilityRoutine() {
  IgnoreLayersCollision(true);
  // Cleared so that an overlap reported before this start does not end the invincibility at once.
  firstTriggerEnter = false;
  ShowImmortalParticles(true);
  while (invincibleEnabled_ && !firstTriggerEnter) co_await engine::EndOfFrame{};
  co_await WaitForClearance();
  ShowImmortalParticles(false);
  firstTriggerEnter = false;
  IgnoreLayersCollision(false);
  // Reached after an early end by an overlap too, so the shield's timer does not outlast the
  // effect.
  if (TimersController* timers = TimersController::Instance()) timers->EndTimer(UpgradesController::UpgradeType::Shield);
}

void RespawnController::IsTriggerStay(float time) {
  firstTriggerEnter = true;
  lastTriggerTime = time;
}

}  // namespace game
