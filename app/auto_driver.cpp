#include "app/auto_driver.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"

namespace app {

namespace {
// How far ahead the player looks: the distance covered in this many seconds, within the bounds.
constexpr float kLookAheadSeconds = 2.0f;
constexpr float kMinLookAhead = 18.0f;
constexpr float kMaxLookAhead = 90.0f;
// Half the road's width that is watched, and the room the bike needs beside an obstacle.
constexpr float kWatchedHalfWidth = 16.0f;
constexpr float kBikeHalfWidth = 0.7f;
constexpr float kSideMargin = 0.4f;
// About how long the bike takes to cross from one position to the other.
constexpr float kCrossingSeconds = 1.0f;
// The positions across the road that holding and releasing lead to, in units of the bike's
// largest shift (the inner-left and inner-right positions).
constexpr float kHoldPosition = -0.25f;
constexpr float kReleasePosition = 0.25f;
// Cars this far behind the bike's centre are still beside it.
constexpr float kBesideDistance = 4.0f;
// How much farther the held side's obstacle must be before the player keeps accelerating.
constexpr float kPreferenceMargin = 10.0f;
namespace Mathf = engine::Mathf;
}  // namespace

bool AutoDriver::Decide() {
  game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
  if (!bike) return holding_;
  engine::Transform* body = bike->MovingTransform();
  if (!body) return holding_;
  const float lookAhead = std::clamp(bike->speed * kLookAheadSeconds, kMinLookAhead, kMaxLookAhead);
  const engine::Vector3 center = body->Position() + body->Forward() * (lookAhead * 0.5f - kBesideDistance);
  // Traffic (and the police car) and the crash barriers standing on the road.
  const int mask = (1 << game::Layers::EnemyCarLayer()) | (1 << game::Layers::BarrierCrashLayer());
  const int count = engine::Physics::OverlapBoxNonAlloc(
      center, {kWatchedHalfWidth, 3.0f, lookAhead * 0.5f + kBesideDistance}, std::span<engine::Collider*>(seen_),
      body->Rotation(), mask);
  // Positions across the road relative to the bike's base lane, as the shift measures them.
  // Something far ahead blocks a side when it stands on that side's position; something near
  // (reached before a move across would be over) blocks it when it lies anywhere on the way.
  const float now = bike->totalShift;
  const float holdAt = kHoldPosition * bike->maxShift;
  const float releaseAt = kReleasePosition * bike->maxShift;
  const float sweepDistance = bike->speed * kCrossingSeconds;
  float holdBlockedAt = Mathf::Infinity;
  float releaseBlockedAt = Mathf::Infinity;
  for (int i = 0; i < count; ++i) {
    const engine::Bounds bounds = seen_[static_cast<std::size_t>(i)]->Bounds();
    const engine::Vector3 local = body->InverseTransformPoint(bounds.center);
    if (local.z < -kBesideDistance) continue;
    const float across = local.x + now;
    const float reach = kBikeHalfWidth + bounds.extents.x + kSideMargin;
    const bool near = local.z < sweepDistance;
    auto blocks = [&](float target) {
      if (!near) return std::fabs(across - target) < reach;
      return across > std::min(now, target) - reach && across < std::max(now, target) + reach;
    };
    if (blocks(holdAt)) holdBlockedAt = std::min(holdBlockedAt, local.z);
    if (blocks(releaseAt)) releaseBlockedAt = std::min(releaseBlockedAt, local.z);
  }
  if (holdBlockedAt == Mathf::Infinity) {
    holding_ = true;
  } else if (releaseBlockedAt == Mathf::Infinity) {
    holding_ = false;
  } else {
    // Both ways are taken: go where the obstacle is farther; releasing also slows down.
    holding_ = holdBlockedAt > releaseBlockedAt + kPreferenceMargin;
  }
  return holding_;
}

}  // namespace app
