#pragma once

#include "engine/engine.hpp"

namespace game {

// The lane-block world's floating origin, on the root under which the world is built: once the
// player's car is more than `maxDistance` from the origin along the road axis (world z), every
// child of the root moves back by the car's z and the root stays at the origin.
class PositionReset : public engine::Component {
 public:
  // Raised after every shift with the distance moved back (the headless player counts them).
  engine::Event<float> Shifted{"PositionReset.Shifted"};

  void Start() override;
  void Update() override;

  float maxDistance = 0.0f;
  float maxDistanceSqr = 0.0f;
  engine::Ref<engine::Transform> limitedObject;

 private:
  void Shift(float z);
  std::vector<engine::Transform*> children_;
  bool missingReported_ = false;
};

}  // namespace game
