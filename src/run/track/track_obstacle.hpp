#pragma once

#include "src/run/track/position_on_track_element.hpp"

namespace game {

// An obstacle the streaming drops on a lane of a new piece. It stays where it was placed; its
// collider and physics layer come from its template.
class TrackObstacle : public PositionOnTrackElement {
 public:
  bool showOnGUI = true;

  // Puts the obstacle on `piece` at `progress` of lane `laneIndex`, facing along the lane.
  void SpawnAt(TrackElement& piece, int laneIndex, float atProgress);
};

}  // namespace game
