#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "src/run/track/track_controller.hpp"

namespace game {

class TrackCreator;

// Carries an object along a lane of the road: the mover of every traffic car and the base of
// the player's driving controller.
//
// - Per physics step: places the player's object on the first piece once, then
//   `UpdatePosition` (advance by speed x step, write the pose to the body or the object).
// - Per frame: the same placement check, then `GetInput` (here a developer control of lane and
//   speed by arrow keys and pointer).
// - At the end of the road the player's object coasts to a stop over ten frames ("Finish").
class PlayerTrackController : public TrackController {
 public:
  static constexpr int kAdvanceLevel = 8;

  // Developer flag flipped by the secondary pointer button; nothing reads it.
  static bool showButtons;

  // Set once the object has been placed on its first piece by this class.
  bool started = false;
  // Set once the end-of-road stop has begun.
  bool finished = false;

  [[nodiscard]] engine::Rigidbody* VehiclePhysicsBody() const { return playerPhysicsBody.Get(); }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Per rendered frame.
  virtual void GetInput();
  // Per physics step.
  virtual void UpdatePosition();

  // Puts the object at the start of its lane on `currentElement`.
  void InitializePosition();
  // The end-of-road stop: ten frames of equal slow-down, moving along the object's forward.
  engine::Routine Finish();
  // A speed ramp to 200 after 2.5 s (nothing starts it).
  engine::Routine Throttle();

 protected:
  // The first body in the object or its children, looked up for the player's object only.
  engine::Ref<engine::Rigidbody> playerPhysicsBody;

  // Writes a pose to the body, or to the object when it has none.
  void WritePose(engine::Vector3 position, engine::Quaternion rotation);

 private:
  void PlaceOnFirstPiece();

  engine::Ref<TrackCreator> testDriveCreator_;
};

}  // namespace game
