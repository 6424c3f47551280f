/*
 * Ties a pickup's life to its track piece and to the player. Init places it on the piece, and
 * Start subscribes to the removal of pieces. Either the removal of its own piece or a pickup by
 * the player then ends in Disable, which drops the subscription and destroys the object.
 */
#include "src/run/powerups/power_up.hpp"

#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/run/track/track_element.hpp"
#include "src/run/track/track_manager.hpp"

namespace game {

namespace {
constexpr float kParticleHeight = 2.0f;  // above the pickup, along its up direction
}  // namespace

void PowerUp::Start() {
  TrackManager* streaming = TrackManager::Instance();
  if (!streaming) return;
  trackManager_ = streaming;
  trackRemoveSubscription_ = streaming->eventTrackRemove.Add(this, [this](TrackElement& piece) {
    // The event reports every removed piece, so the ids are compared to react only to the pickup's
    // own.
    if (assignedTrack.Id() == piece.Id()) Disable();
  });
}

void PowerUp::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& object = other.GetGameObject();
  // A collider on the car layer tagged "TriggerBehindCar" does not collect the pickup.
  if (object.Layer() != Layers::CarLayer() || object.CompareTag("TriggerBehindCar")) return;
  const PlayerVehicleController* bike = PlayerVehicleController::Instance();
  if (bike && bike->isVehicleInactive) return;
  PickedUpByPlayer();
}

void PowerUp::Init(TrackElement& track) {
  // Stored before the early returns, so a pickup that finds no lane position still goes away with
  // its piece.
  assignedTrack = &track;
  if (track.trackLane.empty()) return;
  const int lane = engine::Random::Range(0, static_cast<int>(track.trackLane.size()));
  if (TerrainHelper* front = track.frontHelper.Get())
    if (engine::Transform* spawn = front->spawnTransform.Get()) GetTransform().SetRotation(spawn->Rotation());
  const TrackLane* points = track.LaneWithWorldPoints(lane);
  if (!points || points->worldPoints.size() < 2) return;
  // The second-to-last point, for example index 6 of 8, which is why fewer than two points were
  // refused above.
  GetTransform().SetLocalPosition(points->worldPoints[points->worldPoints.size() - 2]);
}

void PowerUp::PickedUpByPlayer() {
  // Guards against a second contact before the object is gone; OnEnable clears the flag again.
  if (isPickedUp) return;
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::Powerup);
  if (!prefParticleTakeAmmo.empty())
    engine::Instantiate(prefParticleTakeAmmo, GetTransform().Position() + GetTransform().Up() * kParticleHeight,
                        engine::Quaternion::Identity());
  isPickedUp = true;
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) powerUps->PowerUpPicked(type);
  Disable();
}

void PowerUp::Disable() {
  if (TrackManager* streaming = trackManager_.Get(); streaming && trackRemoveSubscription_ != 0)
    streaming->eventTrackRemove.Remove(trackRemoveSubscription_);
  // Zero means no subscription, so a repeated Disable does not remove it twice.
  trackRemoveSubscription_ = 0;
  engine::Destroy(&GetGameObject());
}

void PowerUp::ChangeActivityState(bool state) {
  // While the item is off its body is kinematic, so physics forces do not move it.
  if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = !state;
  LevelElement::ChangeActivityState(state);
}

}  // namespace game
