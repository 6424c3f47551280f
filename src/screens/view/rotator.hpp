#pragma once

#include "engine/engine.hpp"

namespace game {

// Turns its object at a constant angular speed in its own axes, on game time (it stands still
// while the game is paused): spinners and decorations.
class Rotator : public engine::Component {
 public:
  void Update() override;

  engine::Vector3 rotation;  // degrees per second about x, y and z
};

}  // namespace game
