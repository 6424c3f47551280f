#pragma once

#include "engine/engine.hpp"
#include "src/foundation/bases/storing_component.hpp"

namespace game {

// Shakes its object's position and rotation once per frame with a strength that falls by
// `shake_decay` each frame, then puts the object back where the shake found it.
class CameraShake : public StoringComponent {
 public:
  void Shake(float intensity, float decay);

  engine::Vector3 originPosition;
  engine::Quaternion originRotation;
  float shake_intensity = 0.0f;
  float shake_decay = 0.0f;

 private:
  engine::Routine ShakeCam();
};

}  // namespace game
