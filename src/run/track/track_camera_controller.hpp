#pragma once

#include <array>

#include "engine/engine.hpp"
#include "src/run/track/position_on_track_element.hpp"

namespace game {

// A test camera that follows a position along the track after each frame's updates: it turns to
// (pitch, yaw, roll) and stands `distance` behind the target's camera point plus
// `distanceOffset`. The point's height follows the mean progress of the last 8 frames (a ring
// that starts at zeros), its x and z the target's current progress.
class TrackCameraController final : public engine::Component {
 public:
  static constexpr int softProgressResolution = 8;

  engine::Ref<PositionOnTrackElement> target;
  engine::Vector3 distanceOffset{-40.0f, 0.0f, 70.0f};
  float distance = 200.0f;
  float pitch = 33.333f;
  float yaw = 315.0f;
  float roll = 0.0f;

  void OnEnable() override;
  void LateUpdate() override;

  void SetSoftProgress(float value);
  [[nodiscard]] float GetSoftProgress() const;

 private:
  engine::Ref<engine::Transform> myTransform_;
  engine::Vector3 targetPosition_;
  engine::Quaternion targetRotation_;
  std::array<float, softProgressResolution> softProgress_{};
  int softProgressIndex_ = 0;
};

}  // namespace game
