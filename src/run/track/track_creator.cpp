/*
 * Refreshes the built pieces' world points once at start, skipping references that yield no piece.
 */
#include "src/run/track/track_creator.hpp"

namespace game {

void TrackCreator::Start() {
  if (!testDrive) return;
  for (const engine::Ref<TrackElement>& piece : spawnTrackElements)
    if (TrackElement* live = piece.Get()) live->CalculateWorldPoints();
}

}  // namespace game
