#pragma once

#include "engine/math/euler_yaw.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/same_bits.hpp"

namespace engine {

// The last result of a conversion together with the inputs it came from: the same inputs, bit
// for bit, give the stored result without working it out again, so the answer is always exactly
// what the conversion returns. For components that convert the same angles frame after frame.
// `Inputs` must be plain floats without padding.
template <typename Inputs, typename Result>
class LastResult {
 public:
  template <typename Convert>
  Result Get(const Inputs& inputs, Convert&& convert) {
    if (!filled_ || !SameBits(inputs, inputs_)) {
      inputs_ = inputs;
      result_ = convert(inputs);
      filled_ = true;
    }
    return result_;
  }

 private:
  Inputs inputs_{};
  Result result_{};
  bool filled_ = false;
};

// Quaternion::Euler of the last angles.
class EulerMemo {
 public:
  Quaternion Euler(Vector3 angles) {
    return memo_.Get(angles, [](Vector3 a) { return Quaternion::Euler(a); });
  }

 private:
  LastResult<Vector3, Quaternion> memo_;
};

// Quaternion::EulerAngles of the last rotation.
class EulerAnglesMemo {
 public:
  Vector3 EulerAngles(Quaternion rotation) {
    return memo_.Get(rotation, [](Quaternion q) { return q.EulerAngles(); });
  }

 private:
  LastResult<Quaternion, Vector3> memo_;
};

// EulerYaw (the y of Quaternion::EulerAngles) of the last rotation.
class EulerYawMemo {
 public:
  float EulerYaw(Quaternion rotation) {
    return memo_.Get(rotation, [](Quaternion q) { return engine::EulerYaw(q); });
  }

 private:
  LastResult<Quaternion, float> memo_;
};

// Quaternion::Lerp of the last ends and factor. An easing that has come to rest (the rotation it
// writes back is the one it started from, with the same target and factor) hits every frame.
class LerpMemo {
 public:
  Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    return memo_.Get({from, to, t}, [](const Ends& e) { return Quaternion::Lerp(e.from, e.to, e.t); });
  }

 private:
  struct Ends {
    Quaternion from;
    Quaternion to;
    float t;
  };
  LastResult<Ends, Quaternion> memo_;
};

}  // namespace engine
