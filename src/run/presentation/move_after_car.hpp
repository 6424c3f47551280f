#pragma once

#include "engine/engine.hpp"

namespace game {

// Keeps its object at `offset` from the chase camera while the run has a lane-world vehicle
// controller.
class MoveAfterCar : public engine::Component {
 public:
  void Update() override;

  engine::Vector3 offset;
};

}  // namespace game
