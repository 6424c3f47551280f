/*
 * Records the piece, lane and progress first, with target lane equal to lane, then derives
 * position and rotation from them and moves the transform there.
 */
#include "src/run/track/track_obstacle.hpp"

namespace game {

void TrackObstacle::SpawnAt(TrackElement& piece, int laneIndex, float atProgress) {
  currentElement = &piece;
  lane = laneIndex;
  targetLane = laneIndex;
  progress = atProgress;
  const engine::Vector3 position = GetPosition(laneIndex, atProgress);
  const engine::Quaternion rotation = GetRotation(atProgress);
  engine::Transform& transform = GetTransform();
  transform.SetPosition(position);
  transform.SetRotation(rotation);
}

}  // namespace game
