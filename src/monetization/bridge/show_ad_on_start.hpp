#pragma once

#include "engine/engine.hpp"

namespace game {

// Asks the legacy bridge for the main-menu ad and the banner once the plug-in facade is ready:
// checked when first updated and then every 0.25 s of game time (ready at once here).
class ShowAdOnStart : public engine::Component {
 public:
  static constexpr float kPollSeconds = 0.25f;

  void Start() override;

 private:
  engine::Routine ShowWhenReady();
};

}  // namespace game
