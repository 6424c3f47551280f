#pragma once

#include "engine/engine.hpp"
#include "engine/math/rotation_memo.hpp"

namespace game {

// Eases a transform's local rotation toward a target each frame (Quaternion::Lerp by a factor).
// The target angles, and the easing once it has come to rest, repeat frame after frame: the
// conversions are kept for the same inputs, and a step that gives back the rotation it read
// leaves the transform alone.
class RotationEasing {
 public:
  void Toward(engine::Transform& part, engine::Quaternion target, float factor);
  // Toward Quaternion::Euler(angles).
  void TowardEuler(engine::Transform& part, engine::Vector3 angles, float factor) {
    Toward(part, euler_.Euler(angles), factor);
  }

 private:
  engine::EulerMemo euler_;
  engine::LerpMemo lerp_;
};

}  // namespace game
