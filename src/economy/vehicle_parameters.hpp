#pragma once

#include <string>

namespace game {

// The driving figures of one bike, as the catalogue and the upgrades give them.
struct VehicleParameters {
  int lives = 0;
  float acceleration = 0.0f;
  float brake = 0.0f;
  float handling = 0.0f;
  float minSpeed = 0.0f;
  float defaultSpeed = 0.0f;
  float maxSpeed = 0.0f;
  std::string vehicleName;
};

}  // namespace game
