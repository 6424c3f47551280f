#include "app/auto_driver.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "content/track/track_piece_builder.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/driving/player_track_controller.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/track/position_on_track_element.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace app {

namespace {
// How far ahead the player looks, in seconds until the bike meets what it sees; the watched
// stretch of road covers that time at the bike's top speed plus an oncoming car's.
constexpr float kLookAheadSeconds = 4.0f;
constexpr float kOncomingAllowance = 40.0f;  // units per second
constexpr float kMinLookAhead = 18.0f;
// Half the road's width that is watched, widened with the distance ahead by this share so that
// the road's bends stay in view, and the room the bike needs beside an obstacle.
constexpr float kWatchedHalfWidth = 16.0f;
constexpr float kBendAllowance = 0.4f;
constexpr float kBikeHalfWidth = 0.7f;
constexpr float kSideMargin = 0.4f;
// About how long the bike takes to cross from one position to the other.
constexpr float kCrossingSeconds = 1.0f;
// While the bike is on the left, what it meets sooner than this on the left sends it back.
constexpr float kHeldWatchSeconds = 2.0f;
// The positions across the road that holding and releasing lead to, in units of the bike's
// largest shift (the inner-left and inner-right positions).
constexpr float kHoldPosition = -0.25f;
constexpr float kReleasePosition = 0.25f;
// Cars this far behind the bike's centre are still beside it; faster ones of its way up to the
// farther distance behind may run into it.
constexpr float kBesideDistance = 4.0f;
constexpr float kBehindDistance = 40.0f;
// Something straight ahead farther than this (centre to centre) is left behind by moving across.
constexpr float kLeaveAheadDistance = 6.0f;
// Room kept beyond a passed car before the bike comes back in front of it, and the room between
// two cars of the right-hand position that the bike needs to come back in between them.
constexpr float kPassMargin = 6.0f;
constexpr float kReturnRoom = 40.0f;
// The shortest press while the left stays free.
constexpr float kShortestPressSeconds = 0.5f;
namespace Mathf = engine::Mathf;

Sighting Look(const engine::Collider& collider, const engine::Transform& body, const game::PlayerVehicleController& bike) {
  Sighting seen;
  const engine::Bounds bounds = collider.Bounds();
  const engine::Vector3 local = body.InverseTransformPoint(bounds.center);
  seen.ahead = local.z;
  seen.length = 2.0f * bounds.extents.z;
  seen.reach = kBikeHalfWidth + bounds.extents.x + kSideMargin;
  // Across the road from its lane when it follows one, as the road may bend between the bike and
  // it; else from where it stands.
  const engine::GameObject& object = collider.GetGameObject();
  if (const auto* onTrack = object.GetComponentInParent<game::PositionOnTrackElement>()) {
    const float baseLane = 0.5f * static_cast<float>(bike.lane + bike.targetLane);
    seen.across = (static_cast<float>(onTrack->lane) - baseLane) * content::kLaneWidth;
  } else {
    seen.across = local.x + bike.totalShift;
  }
  if (const auto* car = object.GetComponentInParent<game::EnemyCarControler>())
    if (const game::PlayerTrackController* mover = car->TrackController()) {
      seen.speed = car->oppositeDirection ? -mover->speed : mover->speed;
      seen.sameWay = !car->oppositeDirection;
    }
  return seen;
}

// Seconds until a bike at `speed` meets it (0 beside the bike); infinite when it draws away.
float MeetIn(const Sighting& seen, float speed) {
  if (seen.ahead <= 0.0f) return 0.0f;
  const float closing = speed - seen.speed;
  return closing > 0.0f ? seen.ahead / closing : Mathf::Infinity;
}
}  // namespace

bool AutoDriver::Decide() {
  game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
  if (!bike) return holding_;
  engine::Transform* body = bike->MovingTransform();
  if (!body) return holding_;
  const float topSpeed = std::max(bike->speed, bike->maxSpeed);
  const float lookAhead = std::max((topSpeed + kOncomingAllowance) * kLookAheadSeconds, kMinLookAhead);
  const engine::Vector3 center = body->Position() + body->Forward() * (lookAhead - kBehindDistance) * 0.5f;
  // Traffic (and the police car) and the crash barriers standing on the road.
  const int mask = (1 << game::Layers::EnemyCarLayer()) | (1 << game::Layers::BarrierCrashLayer());
  const int count = engine::Physics::OverlapBoxNonAlloc(
      center, {kWatchedHalfWidth + lookAhead * kBendAllowance, 3.0f, (lookAhead + kBehindDistance) * 0.5f},
      std::span<engine::Collider*>(seen_), body->Rotation(), mask);

  const float now = bike->totalShift;
  const float holdAt = kHoldPosition * bike->maxShift;
  const float releaseAt = kReleasePosition * bike->maxShift;
  auto onPosition = [](const Sighting& seen, float position) { return std::fabs(seen.across - position) < seen.reach; };

  // A reason to pass: something on the right ahead that holds the bike below its cruising speed,
  // or a faster car of its way closing on it from behind.
  const float cruise = std::max(bike->speed, bike->defaultSpeed);
  int sightings = 0;
  bool inTheWay = false;
  bool pressedFromBehind = false;
  for (int i = 0; i < count; ++i) {
    const Sighting seen = Look(*seen_[static_cast<std::size_t>(i)], *body, *bike);
    if (seen.ahead < -kBehindDistance) continue;
    if (seen.ahead < -kBesideDistance) {
      const float closing = seen.speed - bike->speed;
      if (seen.sameWay && onPosition(seen, now) && closing > 0.0f &&
          (-seen.ahead - kBesideDistance) / closing < kCrossingSeconds * 1.5f)
        pressedFromBehind = true;
      continue;
    }
    Sighting& kept = sights_[static_cast<std::size_t>(sightings++)];
    kept = seen;
    kept.inTheWay = onPosition(seen, releaseAt) && seen.ahead > 0.0f && MeetIn(seen, cruise) <= kLookAheadSeconds;
    inTheWay = inTheWay || kept.inTheWay;
  }
  // The pass takes in the nearest of them and those after it that leave no room to come back in
  // between; it needs the left free for the two crossings and the time to get by at top speed.
  float passSeconds = 0.0f;
  if (inTheWay) {
    std::sort(sights_.begin(), sights_.begin() + sightings,
              [](const Sighting& a, const Sighting& b) { return a.ahead < b.ahead; });
    const Sighting* last = nullptr;
    for (int i = 0; i < sightings; ++i) {
      const Sighting& seen = sights_[static_cast<std::size_t>(i)];
      if (!seen.inTheWay) continue;
      if (last && seen.ahead - 0.5f * seen.length - (last->ahead + 0.5f * last->length) > kReturnRoom) break;
      last = &seen;
      passSeconds = std::max(passSeconds, 2.0f * kCrossingSeconds + (seen.ahead + seen.length + kPassMargin) /
                                                                      std::max(topSpeed - seen.speed, 1.0f));
    }
  }

  // Something met within a side's watch blocks that side when it stands on the side's position;
  // something met sooner than the crossing takes blocks it when it lies anywhere on the way there,
  // unless it stands straight ahead and is left behind by moving across. While the bike is on the
  // right, the left is judged at the top speed that holding leads to, over the whole pass.
  const float holdSpeed = holding_ ? bike->speed : topSpeed;
  const float holdWatch = holding_ ? kHeldWatchSeconds : std::max(passSeconds, kHeldWatchSeconds);
  float holdBlockedAt = Mathf::Infinity;  // seconds until the bike meets what blocks that side
  float releaseBlockedAt = Mathf::Infinity;
  for (int i = 0; i < sightings; ++i) {
    const Sighting& seen = sights_[static_cast<std::size_t>(i)];
    const bool leftBehind = onPosition(seen, now) && seen.ahead > kLeaveAheadDistance;
    auto blocks = [&](float target, float meetIn, float watch) {
      if (meetIn > watch) return false;
      if (onPosition(seen, target)) return true;
      return meetIn < kCrossingSeconds && !leftBehind && seen.across > std::min(now, target) - seen.reach &&
             seen.across < std::max(now, target) + seen.reach;
    };
    const float holdMeet = MeetIn(seen, holdSpeed);
    if (blocks(holdAt, holdMeet, holdWatch)) holdBlockedAt = std::min(holdBlockedAt, holdMeet);
    // The released bike slows down behind a car of its way that it has straight in front or that
    // is far enough ahead to settle behind it. Once it has set out to pass, it comes back only
    // behind a car that it would not catch up with at its cruising speed during the crossing.
    const float releaseMeet = MeetIn(seen, holding_ ? cruise : bike->speed);
    const bool followed = seen.sameWay && seen.ahead > kLeaveAheadDistance &&
                          ((!holding_ && onPosition(seen, now)) || releaseMeet >= kCrossingSeconds);
    if (!followed && blocks(releaseAt, releaseMeet, kLookAheadSeconds))
      releaseBlockedAt = std::min(releaseBlockedAt, releaseMeet);
  }

  const bool holdFree = holdBlockedAt == Mathf::Infinity;
  const bool releaseFree = releaseBlockedAt == Mathf::Infinity;
  const bool wasHolding = holding_;
  if (holding_) {
    // Back to the right as soon as it is free; with both sides taken, away from the sooner one.
    // A press is kept for a moment unless the left is taken, so the finger does not flick.
    const bool pressedJustNow = engine::Time::GameTime() - pressedAt_ < kShortestPressSeconds;
    if ((releaseFree && (!pressedJustNow || !holdFree)) || (!holdFree && releaseBlockedAt > holdBlockedAt)) holding_ = false;
  } else if (holdFree && (inTheWay || pressedFromBehind || !releaseFree)) {
    holding_ = true;
  } else if (!releaseFree && !holdFree && holdBlockedAt > releaseBlockedAt) {
    holding_ = true;
  }
  if (holding_ && !wasHolding) pressedAt_ = engine::Time::GameTime();
  return holding_;
}

}  // namespace app
