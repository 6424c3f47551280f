#pragma once

#include "engine/engine.hpp"

namespace game {

// The rider's animation driver, as far as the run listens to it: the stunt notifications.
class BikeAnimations : public engine::Component {
 public:
  static inline engine::Event<> OnStuntStart{"BikeAnimations.OnStuntStart"};
  static inline engine::Event<> OnStuntEnd{"BikeAnimations.OnStuntEnd"};
};

}  // namespace game
