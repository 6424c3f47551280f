// The physics world's queries: ray casts and overlaps against the live transforms.
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

using physics_detail::WorldShape;

namespace {
// The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
// negative layer turned unsigned, is undefined. A layer out of range is in no mask. Mask 5 (binary
// 101) takes layers 0 and 2 and refuses 1.
bool InMask(int layerMask, int layer) {
  return layer >= 0 && layer < LayerNames::kCount &&
         ((static_cast<std::uint32_t>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}
}  // namespace

// Gives the colliders on the mask's layers from a small cache, refilled when the generation has
// moved on. The leading 1 keeps a live generation from being 0, the value that marks a slot as
// never filled. The reference points into a slot, so a later call may refill it under the caller.
const std::vector<Collider*>& PhysicsWorld::CollidersOnLayers(int layerMask) {
  // Both counts only grow, so their sum stays the same exactly while neither changes.
  const std::uint64_t generation = 1 + colliderChanges_ + layerChanges_.Count();
  for (const MaskedColliders& list : maskedColliders_)
    if (list.generation == generation && list.mask == layerMask) return list.colliders;
  // The list of this mask if there is one (made again), else the next in turn.
  auto list = std::find_if(maskedColliders_.begin(), maskedColliders_.end(),
                           [&](const MaskedColliders& each) { return each.generation != 0 && each.mask == layerMask; });
  // A mask without a slot takes the one at nextMaskedList_ and evicts its list, the index wrapping
  // at kMaskedLists. An outdated list of the same mask is refilled in place instead, so one mask
  // does not fill two slots.
  if (list == maskedColliders_.end()) {
    list = maskedColliders_.begin() + static_cast<std::ptrdiff_t>(nextMaskedList_);
    nextMaskedList_ = (nextMaskedList_ + 1) % kMaskedLists;
  }
  list->mask = layerMask;
  list->generation = generation;
  list->colliders.clear();
  for (const auto& record : dense_.records)
    if (InMask(layerMask, record.collider->GetGameObject().Layer())) list->colliders.push_back(record.collider);
  return list->colliders;
}

// Hands each overlapping candidate to accept, which returns true to go on and false to stop. It
// walks a cached list by reference, so accept must not start another query, which could refill
// that list during the loop.
template <typename Accept>
void PhysicsWorld::VisitQueryCandidates(const WorldShape& query, int layerMask, QueryTriggerInteraction triggers,
                                        Accept&& accept) {
  for (Collider* candidate : CollidersOnLayers(layerMask)) {
    Collider& collider = *candidate;
    // Tested before WorldShape(), so an ignored trigger does not cost a shape update.
    if (collider.isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
    const WorldShape& shape = collider.WorldShape();
    if (physics_detail::Overlaps(query, shape) && !accept(collider)) return;
  }
}

// Fills overlapHits_, the buffer shared by the overlap queries; each call replaces the hits of the
// one before.
void PhysicsWorld::CollectOverlaps(const WorldShape& query, int layerMask, QueryTriggerInteraction triggers) {
  overlapHits_.clear();
  VisitQueryCandidates(query, layerMask, triggers, [this](Collider& collider) {
    overlapHits_.push_back(&collider);
    return true;
  });
  // Sorting by id makes the order of results independent of the order of the records in dense_.
  std::sort(overlapHits_.begin(), overlapHits_.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
}

// Copies as many hits as fit, lowest ids first: with 5 hits and room for 3, it writes 3 and
// returns 3. A full span therefore does not tell whether more were found.
int PhysicsWorld::CopyOverlaps(std::span<Collider*> results) const {
  const std::size_t count = std::min(results.size(), overlapHits_.size());
  std::copy_n(overlapHits_.begin(), count, results.begin());
  return static_cast<int>(count);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, QueryTriggerInteraction triggers) {
  // The hits go through the shared buffer and are returned as a copy, which later queries leave
  // alone.
  CollectOverlaps(physics_detail::MakeBox(center, orientation, halfExtents), layerMask, triggers);
  return overlapHits_;
}

int PhysicsWorld::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                     Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
  CollectOverlaps(physics_detail::MakeBox(center, orientation, halfExtents), layerMask, triggers);
  return CopyOverlaps(results);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  CollectOverlaps(physics_detail::MakeSphere(center, radius), layerMask, triggers);
  return overlapHits_;
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                                        QueryTriggerInteraction triggers) {
  CollectOverlaps(physics_detail::MakeSphere(center, radius), layerMask, triggers);
  return CopyOverlaps(results);
}

bool PhysicsWorld::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                            QueryTriggerInteraction triggers) {
  bool found = false;
  // The assignment inside the lambda yields true and the negation turns it into false, so the
  // visit ends at the first overlap. overlapHits_ is not touched.
  VisitQueryCandidates(physics_detail::MakeBox(center, orientation, halfExtents), layerMask, triggers,
                       [&](Collider&) { return !(found = true); });
  return found;
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
  bool found = false;
  VisitQueryCandidates(physics_detail::MakeSphere(center, radius), layerMask, triggers,
                       [&](Collider&) { return !(found = true); });
  return found;
}

// Fills rayHits_ with at most one hit per collider, nearest first, for the three ray queries to
// read from.
void PhysicsWorld::CollectRayHits(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers) {
  rayHits_.clear();
  const Vector3 unit = direction.Normalized();
  // The negated comparison also turns away a NaN distance, which `maxDistance < 0` would let
  // through. A distance of 0 or infinity is accepted; a direction that normalizes to zero hits
  // nothing.
  if (unit == Vector3::Zero() || !(maxDistance >= 0.0f)) return;
  // A ray of finite reach skips the shapes whose boxes it cannot meet.
  const bool bounded = std::isfinite(maxDistance);
  const Bounds reach = bounded ? physics_detail::RayBounds(origin, unit, maxDistance) : Bounds();
  for (Collider* collider : CollidersOnLayers(layerMask)) {
    if (collider->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
    const WorldShape& shape = collider->WorldShape();
    if (bounded && !shape.bounds.Intersects(reach)) continue;
    // Distances run along the unit vector, so the length of the direction given has no effect:
    // from the origin along (0, 0, 2), a hit at distance 3 lies at (0, 0, 3), not (0, 0, 6).
    if (const auto hit = physics_detail::CastRay(shape, origin, unit, maxDistance))
      rayHits_.push_back({origin + unit * hit->distance, hit->normal, hit->distance, collider, &collider->GetTransform()});
  }
  // Equal distances are ordered by id, so the front hit is the nearest and a tie gives the same
  // winner whatever the record order.
  std::sort(rayHits_.begin(), rayHits_.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->Id() < b.collider->Id();
  });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
  CollectRayHits(origin, direction, maxDistance, layerMask, triggers);
  if (rayHits_.empty()) return std::nullopt;
  return rayHits_.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  CollectRayHits(origin, direction, maxDistance, layerMask, triggers);
  return rayHits_;
}

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                                  int layerMask, QueryTriggerInteraction triggers) {
  CollectRayHits(origin, direction, maxDistance, layerMask, triggers);
  // Since the hits are sorted, a short span keeps the nearest ones and loses the farthest.
  const std::size_t count = std::min(results.size(), rayHits_.size());
  std::copy_n(rayHits_.begin(), count, results.begin());
  return static_cast<int>(count);
}

}  // namespace engine
