#pragma once

#include "engine/engine.hpp"

namespace game {

// The root of the in-game HUD boards. The camera switcher finds it when it starts and moves it
// out of view on board switches.
class HUD : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }

  engine::Ref<engine::Transform> trans;
};

}  // namespace game
