#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// A checkpoint of the checkpoint lane path: a row of lane points across the road at the
// checkpoint's position. Lane 0 is the rightmost, the opposite of the track pieces' lanes.
class Checkpoint final : public engine::Component {
 public:
  float maxSpeed = 20.0f;  // authored; nothing reads it
  float width = 7.0f;      // authored; nothing reads it
  float laneSpacing = 4.0f;
  float distance = 0.0f;   // authored; nothing reads it
  std::vector<engine::Vector3> lanes;
  // Filled by the path when it starts.
  engine::Ref<Checkpoint> prevCheckpoint;
  engine::Ref<Checkpoint> nextCheckpoint;

  // `laneCount` points `laneSpacing` apart along the checkpoint's right axis, centred on it,
  // from the right to the left.
  void SetupLanes(int laneCount);
};

}  // namespace game
