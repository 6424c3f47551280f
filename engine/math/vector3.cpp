/*
 * Implements the longer Vector3 operations: limited movement, angles, projections, reflection and
 * damped following. Each works on copies and returns its result; only SmoothDamp also writes to an
 * argument, the velocity it carries from call to call. Divisions by a length or squared length are
 * preceded by a test that handles tiny or zero vectors.
 */
#include "engine/math/vector3.hpp"

namespace engine {

Vector3 Vector3::Normalized() const {
  const float mag = Magnitude();
  if (mag > 1e-5f) return *this / mag;
  return Zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toVector = target - current;
  const float sqDist = toVector.SqrMagnitude();
  // A zero distance must return here, or the division below would be 0 / 0. Squaring loses the
  // sign of the step, hence the separate test: a negative step never snaps to the target but moves
  // away from it.
  if (sqDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  const float dist = Mathf::Sqrt(sqDist);
  return {current.x + toVector.x / dist * maxDistanceDelta,
          current.y + toVector.y / dist * maxDistanceDelta,
          current.z + toVector.z / dist * maxDistanceDelta};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // Below this the directions are too short to have an angle.
  constexpr float kEpsilonNormalSqrt = 1e-15f;
  const float denominator = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where the arc cosine is NaN.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

// Forward to Right about Up gives +90, because their cross product is Up.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float unsignedAngle = Angle(from, to);
  return unsignedAngle * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  const float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return Zero();
  const float dot = Dot(vector, onNormal);
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives x
  // = 2 * 6 / 4 = 3.
  return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
  const float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::Epsilon) return vector;
  const float dot = Dot(vector, planeNormal);
  return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
          vector.z - planeNormal.z * dot / sqrMag};
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
  const float sqrMag = vector.SqrMagnitude();
  // The strict comparison also keeps a zero vector away from the division when maxLength is 0.
  if (sqrMag > maxLength * maxLength) {
    const float mag = Mathf::Sqrt(sqrMag);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
  }
  return vector;
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
  // For (1, -1, 0) and normal (0, 1, 0) the factor is 2, giving (1, 1, 0).
  const float factor = -2.0f * Dot(inNormal, inDirection);
  return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
          factor * inNormal.z + inDirection.z};
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The scalar spring of Mathf::SmoothDamp, with the speed cap applied to the whole change.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A rational approximation of e^-x, the decay over this step.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  const Vector3 originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrMag = change.SqrMagnitude();
  if (sqrMag > maxChange * maxChange) {
    const float mag = Mathf::Sqrt(sqrMag);
    change = {change.x / mag * maxChange, change.y / mag * maxChange, change.z / mag * maxChange};
  }
  // Rebuilt from the capped change, so the spring pulls towards a point at most maxChange away;
  // originalTo keeps the real target for the overshoot test.
  target = current - change;

  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;

  // Passed the target: stop on it.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = Zero();
  }
  return output;
}

}  // namespace engine
