#pragma once

#include "engine/engine.hpp"

namespace game {

// The marker of every pooled effect. What an effect shows comes from its own parts once the
// pool switches the copy on; `Play` does nothing more.
class VisualEffect : public engine::Component {
 public:
  void Play() {}
};

}  // namespace game
