#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// Squashes the elements of a scrolled list vertically as they move away from the list's centre
// line: full height within 17 units, flat from 22 units on.
class ClippingController : public engine::Component {
 public:
  static ClippingController* Instance();

  void Update() override;

  bool clippingEnabled = true;
  std::vector<engine::Ref<engine::Transform>> elements;
  engine::Ref<engine::Transform> scrolledListParent;
  float targetScaleFactor = 1.0f;
  engine::Vector3 targetScale = engine::Vector3::One();

  // The height factor at distance `y` from the centre line: 4.4 - 0.2 |y| within [0, 1].
  static float HeightFactor(float y);

 private:
  static engine::Ref<ClippingController> instance_;
};

}  // namespace game
