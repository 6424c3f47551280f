/*
 * Eases a traffic car's body toward a yaw and spins its wheels in every frame that is not paused,
 * reading lane, target lane and speed from the car's mover. Comparing the two lanes gives the turn
 * direction; a change of direction starts or stops the routine that flashes a turn signal. Head
 * and tail lights are set apart from this, through InitializeLights. Without a mover, body and
 * wheels stay as they are.
 */
#include "src/world/enemy_model_behaviour.hpp"

#include "src/run/driving/player_track_controller.hpp"
#include "src/screens/loading_settings.hpp"

namespace game {

void EnemyModelBehaviour::Awake() {
  vehicle_ = GetGameObject().GetComponent<PlayerTrackController>();
  DisableBlinkers();
}

void EnemyModelBehaviour::SetActiveSafe(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void EnemyModelBehaviour::SwitchActiveSafe(engine::GameObject* object) {
  if (object) object->SetActive(!object->ActiveSelf());
}

void EnemyModelBehaviour::InitializeLights(bool oppositeDirection) {
  const bool night = LoadingSettings::gameScene == SceneType::Game4 || LoadingSettings::gameScene == SceneType::Game5;
  SetActiveSafe(headlights.Get(), night && oppositeDirection);
  SetActiveSafe(tailLights.Get(), night && !oppositeDirection);
  DisableBlinkers();
}

float EnemyModelBehaviour::GetRotationMultiplier() const {
  const PlayerTrackController* mover = vehicle_.Get();
  // The distance shrinks as the car nears the new lane: at 0.5 the result is 1 and the body yaws,
  // at 0.2 it is 0 and the body eases back upright while the signal still flashes. A missing mover
  // counts as arrived.
  return mover && mover->DistanceToTargetLane() > 0.3f ? 1.0f : 0.0f;
}

void EnemyModelBehaviour::Update() {
  // The wheels turn by a step per frame, not per second, so without this return they would go on
  // spinning during a pause.
  if (engine::Time::TimeScale() == 0.0f) return;
  // Looked up once for both steps: objects go at the end of the frame.
  const PlayerTrackController* mover = vehicle_.Get();
  if (!mover) return;
  TurnStep(*mover);
  WheelsStep(*mover);
}

void EnemyModelBehaviour::UpdateTurnRotation() {
  if (const PlayerTrackController* mover = vehicle_.Get()) TurnStep(*mover);
}

void EnemyModelBehaviour::UpdateWheelsRotation() {
  if (const PlayerTrackController* mover = vehicle_.Get()) WheelsStep(*mover);
}

void EnemyModelBehaviour::TurnStep(const PlayerTrackController& mover) {
  engine::Transform* body = turnModelTransform.Get();
  // The share of the remaining turn made this frame: 0.04 at 0.02 s, and at most 1, which a frame
  // of 0.5 s or more reaches.
  const float factor = engine::Mathf::Clamp01(2.0f * engine::Time::SmoothDeltaTime());
  float yaw = 0.0f;
  if (mover.lane == mover.targetLane) {
    if (actualDirection_ != TurnDirection::None) {
      actualDirection_ = TurnDirection::None;
      // The routine stops before the lamps go off, since its toggling may have left one lit.
      StopRoutine("Blinkers");
      DisableBlinkers();
    }
    if (body) turn_.Toward(*body, engine::Quaternion::Identity(), factor);
    return;
  }
  if (mover.lane < mover.targetLane) {
    // The routine starts only when the direction changes; starting it every frame would toggle the
    // lamp every frame.
    if (actualDirection_ != TurnDirection::Right) {
      actualDirection_ = TurnDirection::Right;
      StartRoutine("Blinkers", Blinkers(TurnDirection::Right));
    }
    yaw = turnRotation.y * GetRotationMultiplier();
    if (mover.oppositeTraffic) yaw = -yaw;
  } else {
    if (actualDirection_ != TurnDirection::Left) {
      actualDirection_ = TurnDirection::Left;
      StartRoutine("Blinkers", Blinkers(TurnDirection::Left));
    }
    yaw = -turnRotation.y * GetRotationMultiplier();
  }
  if (body) turn_.TowardEuler(*body, {0.0f, yaw, 0.0f}, factor);
}

// Per rendered frame, whatever the frame's length.
void EnemyModelBehaviour::WheelsStep(const PlayerTrackController& mover) { wheelSpin_.Turn(wheels, mover.speed); }

void EnemyModelBehaviour::ChangeBlinkerState(TurnDirection direction) {
  const bool opposite = vehicle_ && vehicle_->oppositeTraffic;
  if (direction == TurnDirection::Right) {
    SwitchActiveSafe(opposite ? leftFrontBlinker.Get() : rightRearBlinker.Get());
  } else if (direction == TurnDirection::Left) {
    SwitchActiveSafe(opposite ? rightFrontBlinker.Get() : leftRearBlinker.Get());
  }
}

// Toggles first and waits after, so a lamp that was off lights at once and a full on-off cycle
// takes 1 s. The loop has no end of its own; TurnStep stops it by name.
engine::Routine EnemyModelBehaviour::Blinkers(TurnDirection direction) {
  for (;;) {
    ChangeBlinkerState(direction);
    co_await engine::WaitForSeconds{kBlinkSeconds};
  }
}

void EnemyModelBehaviour::DisableBlinkers() {
  SetActiveSafe(leftFrontBlinker.Get(), false);
  SetActiveSafe(rightFrontBlinker.Get(), false);
  SetActiveSafe(leftRearBlinker.Get(), false);
  SetActiveSafe(rightRearBlinker.Get(), false);
}

}  // namespace game
