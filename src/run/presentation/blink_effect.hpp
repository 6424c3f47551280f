#pragma once

#include "engine/engine.hpp"

namespace game {

// An effect placed a tenth of the way from `origin` towards `destination`, facing the
// destination and shrinking as `rotatedObject` turns away from yaw 0: scale 1 at yaw 0 and 0
// from ±40° on.
class BlinkEffect : public engine::Component {
 public:
  void Awake() override { trans = &GetTransform(); }
  void Update() override;

  engine::Ref<engine::Transform> origin;
  engine::Ref<engine::Transform> destination;
  engine::Ref<engine::Transform> rotatedObject;

  engine::Ref<engine::Transform> trans;
  engine::Vector3 destPos;
  engine::Vector3 destScale;
  float scale = 1.0f;
  float linearValue = 0.0f;
};

}  // namespace game
