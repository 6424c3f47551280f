#pragma once

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"

namespace game {

// Sits on the ghost trigger of the vehicle: reports every collider on the layer "CarTrigger" that
// stays inside it, so the ghost state lasts until the vehicle is clear.
class RespawnHelper : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
