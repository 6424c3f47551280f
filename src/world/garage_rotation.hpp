#pragma once

#include "engine/engine.hpp"

namespace game {

// Turns the garage model with the player's finger: a drag spins it in the drag's direction by
// up to `maxAngle` radians per frame; at rest it turns slowly by `defaultAngle`.
class GarageRotation : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }
  void Update() override;

  // The spin for a drag of `delta` pixels in one frame, in [defaultAngle, maxAngle].
  [[nodiscard]] float CalculateAngle(float delta) const;

  engine::Ref<engine::Transform> trans;
  engine::Vector3 axis{0.0f, 1.0f, 0.0f};
  float maxAngle = 0.1f;         // radians per frame
  float defaultAngle = 0.0015f;  // radians per frame
  float angle = 0.0015f;
  float lastTouchPos = -1.0f;
};

}  // namespace game
