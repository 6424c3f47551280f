#pragma once

#include "engine/engine.hpp"

namespace game {

// The bike model's presentation, as far as the crash rules use it: the shake played on a barrier
// touch. Requests are recorded; the clip player comes with the animation module.
class ModelTilt : public engine::Component {
 public:
  // Plays the model's shake unless it is already playing.
  void ShakeAnimation() { ++shakeRequests_; }
  [[nodiscard]] int ShakeRequests() const { return shakeRequests_; }

 private:
  int shakeRequests_ = 0;
};

}  // namespace game
