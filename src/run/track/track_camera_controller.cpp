/*
 * Turns the camera first, then feeds the target's progress into the ring and places the camera
 * from the ring's mean. The position depends on the new rotation, because it steps back along the
 * camera's forward axis.
 */
#include "src/run/track/track_camera_controller.hpp"

namespace game {

void TrackCameraController::OnEnable() {
  myTransform_ = &GetTransform();
  softProgress_.fill(0.0f);
  softProgressIndex_ = 0;
}

void TrackCameraController::SetSoftProgress(float value) {
  softProgress_[static_cast<std::size_t>(softProgressIndex_)] = value;
  softProgressIndex_ = (softProgressIndex_ + 1) % softProgressResolution;
}

float TrackCameraController::GetSoftProgress() const {
  float sum = 0.0f;
  for (float value : softProgress_) sum += value;
  // Divides by the full ring size even before the ring has filled: a first value of 0.8 gives 0.1.
  return sum / static_cast<float>(softProgressResolution);
}

void TrackCameraController::LateUpdate() {
  PositionOnTrackElement* followed = target.Get();
  engine::Transform* camera = myTransform_.Get();
  if (!followed || !followed->currentElement || !camera) return;
  targetRotation_ = engine::Quaternion::Euler(pitch, yaw, roll);
  camera->SetRotation(targetRotation_);
  SetSoftProgress(followed->progress);
  targetPosition_ = followed->GetCameraPosition(GetSoftProgress());
  camera->SetPosition(targetPosition_ - camera->Forward() * distance + distanceOffset);
}

}  // namespace game
