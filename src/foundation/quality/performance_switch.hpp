#pragma once

#include "engine/engine.hpp"
#include "src/world/quality_set.hpp"

namespace game {

// Switches its own object off as soon as the object is created, whatever its setting says.
class PerformanceSwitch : public engine::Component {
 public:
  void Awake() override { GetGameObject().SetActive(false); }

  PerformanceType minimumPerformanceSupporting = PerformanceType::Low;  // not consulted
};

}  // namespace game
