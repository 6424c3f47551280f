#include "src/run/driving/player_track_controller.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "src/run/track/track_creator.hpp"
#include "src/run/track/track_manager.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

bool PlayerTrackController::showButtons = true;

namespace {
constexpr float kDeveloperSpeedStep = 25.0f;
constexpr float kDeveloperSpeedMax = 1000.0f;
constexpr int kFinishFrames = 10;
}  // namespace

void PlayerTrackController::Awake() {
  if (playerCar) playerPhysicsBody = GetGameObject().GetComponentInChildren<engine::Rigidbody>();
}

void PlayerTrackController::PlaceOnFirstPiece() {
  // Only the player's object is placed here: traffic gets its piece when it is put on the
  // road, and placing a car that ran off the chain would teleport it onto a piece that may
  // have been recycled.
  if (!playerCar || currentElement || started) return;
  // A disabled streaming component (a forced test drive) lays no road: it counts as none.
  if (TrackManager* streaming = track.Get(); streaming && streaming->Enabled()) {
    // Until a pooled piece exists there is nowhere to stand; try again next time.
    TrackElement* first = streaming->firstTrackElement.Get();
    if (!first) return;
    started = true;
    currentElement = first;
    InitializePosition();
    return;
  }
  // No streaming: a test drive on the scene's track creator, found once.
  if (!testDriveCreator_) testDriveCreator_ = TrackCreator::Find();
  const TrackCreator* creator = testDriveCreator_.Get();
  if (!creator || !creator->testDrive || creator->spawnTrackElements.empty()) return;
  TrackElement* first = creator->spawnTrackElements.front().Get();
  if (!first) return;
  started = true;
  currentElement = first;
  InitializePosition();
}

// Traffic is never placed here (see PlaceOnFirstPiece): only the player's object makes the call.
void PlayerTrackController::Update() {
  if (!track) engine::Debug::Log("AAAAAAA!!!!!!!");
  if (playerCar) PlaceOnFirstPiece();
  GetInput();
}

void PlayerTrackController::FixedUpdate() {
  if (playerCar) PlaceOnFirstPiece();
  UpdatePosition();
}

void PlayerTrackController::InitializePosition() {
  TrackElement* piece = currentElement.Get();
  if (!piece) return;
  progress = 0.0f;
  segmentProgress = 0.0f;
  segment = 0;
  lastPosition = piece->GetTrackPoint(lane, 0);
  WritePose(lastPosition, piece->GetTransform().Rotation());
}

void PlayerTrackController::WritePose(Vector3 position, Quaternion rotation) {
  if (engine::Rigidbody* body = playerPhysicsBody.Get()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
    return;
  }
  GetTransform().SetPositionAndRotation(position, rotation);
}

void PlayerTrackController::UpdatePosition() {
  // IncreaseDistance, then GetPose on the piece it ends on: the piece is looked up once.
  TrackElement* piece = currentElement.Get();
  if (!piece || speed <= 0.0f) return;
  piece = AdvanceFrom(piece, engine::Time::FixedDeltaTime() * speed, kAdvanceLevel);
  if (!piece) return;
  Vector3 position;
  Quaternion rotation;
  PoseOn(piece, position, rotation);
  WritePose(position, rotation);
}

void PlayerTrackController::GetInput() {
  using engine::KeyCode;
  if (playerCar && currentElement) {
    if (speed > 0.0f) {
      if (engine::Input::GetKeyDown(KeyCode::RightArrow)) {
        TurnRight();
      } else if (engine::Input::GetKeyDown(KeyCode::LeftArrow)) {
        TurnLeft();
      }
      if (engine::Input::GetMouseButtonDown(0)) {
        if (engine::Input::MousePosition().x < static_cast<float>(engine::Screen::Width()) / 2.0f) {
          TurnLeft();
        } else {
          TurnRight();
        }
      }
    }
    if (engine::Input::GetKeyDown(KeyCode::UpArrow)) {
      speed = Mathf::Clamp(speed + kDeveloperSpeedStep, 0.0f, kDeveloperSpeedMax);
    } else if (engine::Input::GetKeyDown(KeyCode::DownArrow)) {
      speed = Mathf::Clamp(speed - kDeveloperSpeedStep, 0.0f, kDeveloperSpeedMax);
    }
  }
  // No piece under the player's object: the road ended, or it never had one. It stops, once.
  if (playerCar && !currentElement && !finished) {
    finished = true;
    StartRoutine("Finish", Finish());
  }
  if (engine::Input::GetMouseButtonDown(1)) showButtons = !showButtons;
}

engine::Routine PlayerTrackController::Finish() {
  engine::Debug::Log("Finish");
  const float step = speed / static_cast<float>(kFinishFrames);
  currentElement = nullptr;
  for (int frame = 1; frame <= kFinishFrames; ++frame) {
    const float before = speed;
    // The last frame lands on 0 exactly, whatever rounding the equal steps left.
    speed = frame == kFinishFrames ? 0.0f : Mathf::Clamp(speed - step, 0.0f, before);
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + transform.Forward() * (speed * engine::Time::DeltaTime()));
    if (frame < kFinishFrames) co_await engine::NextFrame{};
  }
}

engine::Routine PlayerTrackController::Throttle() {
  co_await engine::WaitForSeconds{2.5f};
  float ramp = 0.0f;
  for (int frame = 0; frame < 50; ++frame) {
    ramp += 4.0f;
    speed = ramp;
    co_await engine::NextFrame{};
  }
}

void PlayerTrackController::OnTriggerEnter(engine::Collider& other) {
  engine::Debug::Log(other.Name());
  speed = 0.0f;
}

void PlayerTrackController::OnCollisionEnter(const engine::Collision& collision) {
  speed = 0.0f;
  engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>();
  for (const engine::ContactPoint& contact : collision.Contacts()) {
    if (body) body->AddForceAtPosition(engine::Engine::Current().GetRandom().OnUnitSphere(), contact.point);
  }
  if (body) body->useGravity = true;
}

}  // namespace game
