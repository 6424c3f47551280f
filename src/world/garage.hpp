#pragma once

#include "engine/engine.hpp"

namespace game {

// Marks the garage object, the model stand shown on the vehicle board.
class Garage : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }

  engine::Ref<engine::Transform> trans;  // not read
};

}  // namespace game
