#pragma once

#include "src/run/track/position_on_track_element.hpp"

namespace game {

// The steering commands a mover on the road accepts.
class ITrackController {
 public:
  virtual ~ITrackController() = default;
  virtual bool TurnLeft() = 0;
  virtual bool TurnRight() = 0;
  virtual void SetSpeed(float newSpeed) = 0;
};

// A position on the track that can be steered: lane changes and speed.
class TrackController : public PositionOnTrackElement, public ITrackController {
 public:
  bool TurnLeft() override { return ChangeToLeftLane(); }
  bool TurnRight() override { return ChangeToRightLane(); }
  void SetSpeed(float newSpeed) override { speed = newSpeed; }
};

}  // namespace game
