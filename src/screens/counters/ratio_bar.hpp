#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace engine {
class Renderer;
}

namespace game {

class GameplayController;
class VehicleBehaviour;

// A bar of segments for the lane world's vehicle: its shield (health), its acceleration (speed
// between the run's minimum and the vehicle's top speed) or its nitro (always full), updated
// every 0.25 s of game time. Kept as the bar shows it: from the left it lights n + 1 segments.
// A value that does not convert to a whole number of segments (a zero range) changes nothing.
class RatioBar : public engine::Component {
 public:
  enum class BarType { Acceleration = 0, Shield = 1, Nitro = 2 };
  enum class BarDirection { LeftToRight = 0, RightToLeft = 1 };

  void Awake() override;
  void Start() override;

  // Lights the segments for value `v` (normally from the vehicle; exposed for a direct value).
  void SetActiveElements();
  void ShowValue(float v);

  BarType barType = BarType::Acceleration;
  BarDirection direction = BarDirection::LeftToRight;
  std::vector<engine::Ref<engine::Renderer>> barElements;
  engine::Ref<VehicleBehaviour> playerVehicle;
  engine::Ref<GameplayController> gameplayController;
  float step = 1.0f;
  float barValue = 0.0f;
  int numberOfActiveElements = 0;
  int lastNumberOfActiveElements = 0;

 private:
  engine::Routine BarUpdate();
};

}  // namespace game
