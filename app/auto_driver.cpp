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
constexpr float kLookAheadSeconds = 1.6f;
constexpr float kMinLookAhead = 18.0f;
constexpr float kMaxLookAhead = 70.0f;
// Half the road's width that is watched, and the gap a side needs beside a car's centre.
constexpr float kWatchedHalfWidth = 16.0f;
constexpr float kSideClearance = 2.6f;
// The positions across the road that holding and releasing lead to, in units of the bike's
// largest shift (the inner-left and inner-right positions).
constexpr float kHoldPosition = -0.25f;
constexpr float kReleasePosition = 0.25f;
}  // namespace

bool AutoDriver::Decide() {
  game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
  if (!bike) return holding_;
  engine::Transform* body = bike->MovingTransform();
  if (!body) return holding_;
  const float lookAhead = std::clamp(bike->speed * kLookAheadSeconds, kMinLookAhead, kMaxLookAhead);
  const engine::Vector3 center = body->Position() + body->Forward() * (lookAhead * 0.5f);
  // Traffic (and the police car) and the crash barriers standing on the road.
  const int mask = (1 << game::Layers::EnemyCarLayer()) | (1 << game::Layers::BarrierCrashLayer());
  const int count = engine::Physics::OverlapBoxNonAlloc(center, {kWatchedHalfWidth, 3.0f, lookAhead * 0.5f},
                                                        std::span<engine::Collider*>(seen_), body->Rotation(), mask);
  // Across-road positions relative to the bike's base lane, as the shift measures them.
  const float holdAt = kHoldPosition * bike->maxShift;
  const float releaseAt = kReleasePosition * bike->maxShift;
  bool holdBlocked = false;
  bool releaseBlocked = false;
  for (int i = 0; i < count; ++i) {
    const engine::Vector3 local = body->InverseTransformPoint(seen_[static_cast<std::size_t>(i)]->Bounds().center);
    if (local.z <= 0.0f) continue;
    const float across = local.x + bike->totalShift;
    holdBlocked = holdBlocked || std::fabs(across - holdAt) < kSideClearance;
    releaseBlocked = releaseBlocked || std::fabs(across - releaseAt) < kSideClearance;
  }
  if (!holdBlocked) {
    holding_ = true;
  } else if (!releaseBlocked) {
    holding_ = false;
  }
  return holding_;
}

}  // namespace app
