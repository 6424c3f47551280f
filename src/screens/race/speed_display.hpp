#pragma once

#include <string>

#include "engine/engine.hpp"

namespace engine {
class SpriteFont;
}

namespace game {

class PlayerVehicleController;

// The bike's speed in whole miles per hour (halves to even), every physics step; the run's bike
// when none is set.
class SpeedCounter : public engine::Component {
 public:
  void Start() override;
  void FixedUpdate() override;

  engine::Ref<PlayerVehicleController> vehicle;
  engine::Ref<engine::SpriteFont> speedText;

 private:
  int shown_ = -1;
};

// The speed to keep on the HUD's hint: "KEEP ABOVE 62MPH:" or "KEEP ABOVE 100KMH:", written when
// its board shows.
class SpeedUnitController : public engine::Component {
 public:
  void Awake() override;
  void ShowPanel();

  engine::Ref<engine::SpriteFont> font;
  std::string prefix = "KEEP ABOVE ";
  std::string suffix = ":";
  std::string speedUnitOnKmh = "100KMH";
  std::string speedUnitOnMph = "62MPH";
};

// A dial's needle that eases toward the angle of `actualSpeed` every physics step, once the run
// has started; slower while the high-speed time scale is on. `actualSpeed` is a setting: the run
// does not update it.
class Speedometer : public engine::Component {
 public:
  void Awake() override;
  void FixedUpdate() override;

  void EnableSpeedometer(float minSpeed, float maxSpeed);

  bool isActiv = false;
  engine::Ref<engine::Transform> arrowParent;
  float maxSpeedOnSpeedometer = 240.0f;
  float minSpeedRot = 0.0f;  // degrees
  float maxSpeedRot = 180.0f;
  float arrowLerpSpeed = 5.0f;
  engine::Vector3 targetRot;
  float target = 0.0f;
  float actualSpeed = 0.0f;
};

// The level progress on the HUD: the indicator sits between the start and end pointers at the
// share of the level's distance driven, every physics step.
class DistanceBar : public engine::Component {
 public:
  void Awake() override;
  void FixedUpdate() override;

  engine::Ref<engine::Transform> pointerStart;
  engine::Ref<engine::Transform> pointerEnd;
  engine::Ref<engine::Transform> indicator;
  engine::Vector3 targetPosition;
  float distance = 0.0f;
};

}  // namespace game
