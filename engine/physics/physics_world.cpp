#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefetch.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_shape.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/slider_joint.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace engine {

using physics_detail::ContactKind;
using physics_detail::ContactPhase;
using physics_detail::TrackedPair;
using physics_detail::WorldShape;

namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerNames::kCount; }

std::pair<ObjectId, ObjectId> Ordered(ObjectId a, ObjectId b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// Room in each list of the colliders on a query's layers (a mask usually names a few layers).
constexpr std::size_t kExpectedMaskedColliders = 256;

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), layerChanges_(engine.GetModule<LayerChanges>()) {
  engine.GetModule<HierarchyChanges>().Hear(*this);
  engine_.AddFixedStepSystem([this] { Step(); });
  // Room for a full road (pieces, traffic, coins) up front: the lists then never grow while a
  // run is under way. Larger scenes still work; they grow once.
  wheels_.reserve(kExpectedWheels);
  wheelGroups_.reserve(kExpectedWheels);
  wheelProbes_.reserve(kExpectedWheels);
  wheelGroupOf_.reserve(kExpectedWheels);
  wheelForward_.reserve(kExpectedWheels);
  bodies_.reserve(kExpectedColliders / 2);
  bodyObjects_.reserve(kExpectedColliders / 2);
  dense_.Reserve(kExpectedColliders);
  candidates_.reserve(kExpectedPairs);
  wheelCandidates_.reserve(kExpectedColliders);
  events_.reserve(kExpectedPairs);
  tracker_.Reserve(kExpectedPairs);
  broadPhase_.Reserve(kExpectedColliders);
  receiverScratch_.resize(kExpectedDeliveryDepth);
  for (auto& level : receiverScratch_) level.reserve(kExpectedReceivers);
  for (MaskedColliders& list : maskedColliders_) list.colliders.reserve(kExpectedMaskedColliders);
  leavingScratch_.resize(kExpectedDeliveryDepth);
  for (auto& level : leavingScratch_) level.reserve(kExpectedReceivers);
  rayHits_.reserve(kExpectedRayHits);
  overlapHits_.reserve(kExpectedRayHits);
}

PhysicsWorld::~PhysicsWorld() = default;

// --- layer matrix and ignored pairs ----------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
    Debug::LogError("Physics: IgnoreLayerCollision(" + std::to_string(layer1) + ", " + std::to_string(layer2) +
                    "): layers are 0..31; nothing changed");
    return;
  }
  const auto bit1 = std::uint32_t{1} << static_cast<unsigned>(layer1);
  const auto bit2 = std::uint32_t{1} << static_cast<unsigned>(layer2);
  auto& row1 = ignoredLayers_[static_cast<std::size_t>(layer1)];
  auto& row2 = ignoredLayers_[static_cast<std::size_t>(layer2)];
  row1 = ignore ? (row1 | bit2) : (row1 & ~bit2);
  row2 = ignore ? (row2 | bit1) : (row2 & ~bit1);
  dense_.filterInputs.stale = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return ((ignoredLayers_[static_cast<std::size_t>(layer1)] >> static_cast<unsigned>(layer2)) & 1u) != 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const auto key = Ordered(a.Id(), b.Id());
  const auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
  const bool present = at != ignoredPairs_.end() && *at == key;
  if (ignore && !present) ignoredPairs_.insert(at, key);
  if (!ignore && present) ignoredPairs_.erase(at);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), Ordered(a.Id(), b.Id()));
}

bool PhysicsWorld::Ignored(const Collider& a, const Collider& b) const {
  if (GetIgnoreLayerCollision(a.GetGameObject().Layer(), b.GetGameObject().Layer())) return true;
  return !ignoredPairs_.empty() && GetIgnoreCollision(a, b);
}

// --- registration ------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (auto* wheel = ComponentAs<WheelCollider>(&collider)) {
    wheels_.push_back(wheel);
    return;
  }
  if (collider.worldIndex_ >= 0) return;
  collider.worldIndex_ = static_cast<int>(dense_.Size());
  dense_.Add(collider);
  ++colliderChanges_;
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (auto* wheel = ComponentAs<WheelCollider>(&collider)) {
    std::erase(wheels_, wheel);
    return;
  }
  if (collider.worldIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(collider.worldIndex_);
  dense_.Remove(index);
  if (index < dense_.Size()) dense_.records[index].collider->worldIndex_ = static_cast<int>(index);
  collider.worldIndex_ = -1;
  ++colliderChanges_;

  EndPairsOf(collider);
}

void PhysicsWorld::Forget(const Collider& collider) {
  const ObjectId id = collider.Id();
  std::erase_if(ignoredPairs_, [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.registered_) return;
  const auto at = std::lower_bound(bodies_.begin(), bodies_.end(), body.Id(),
                                   [](const Rigidbody* each, ObjectId id) { return each->Id() < id; });
  const auto index = at - bodies_.begin();
  bodyObjects_.insert(bodyObjects_.begin() + index, &body.GetGameObject());
  std::vector<std::uint8_t>& kinematic = dense_.filterInputs.kinematic;
  kinematic.insert(kinematic.begin() + index, body.isKinematic);
  bodies_.insert(at, &body);
  body.registered_ = true;
  ForgetBodiesUnder(body.GetTransform());
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (!body.registered_) return;
  if (const auto at = std::find(bodies_.begin(), bodies_.end(), &body); at != bodies_.end()) {
    const auto index = at - bodies_.begin();
    bodyObjects_.erase(bodyObjects_.begin() + index);
    dense_.filterInputs.kinematic.erase(dense_.filterInputs.kinematic.begin() + index);
    bodies_.erase(at);
  }
  body.registered_ = false;
  ForgetBodiesUnder(body.GetTransform());
}

// A collider's body is the first registered one up its chain: only a body registered or
// unregistered on its object or an ancestor, or a new parent of one of them, changes it. Every
// collider of the subtree is reached, in the world or not, wheels too.
void PhysicsWorld::ForgetBodiesUnder(const Transform& top) {
  for (const auto& component : top.GetGameObject().Components())
    if (Collider* collider = ComponentAs<Collider>(component.get())) {
      collider->attachedKnown_ = false;
      if (collider->worldIndex_ >= 0) dense_.Rebody(static_cast<std::size_t>(collider->worldIndex_));
    }
  for (const Transform* child : top.Children()) ForgetBodiesUnder(*child);
}

namespace {
// Looking at one component for a body costs about as much as this many entries of the bodies'
// objects.
constexpr std::size_t kComponentToBodyObjectCost = 4;
}  // namespace

Rigidbody* PhysicsWorld::FindAttachedBody(const Collider& collider) {
  Rigidbody* found = nullptr;
  for (const Transform* at = &collider.GetTransform(); at && !found; at = at->Parent()) {
    // An object holds a registered body exactly when it is among the bodies' objects: of the two
    // lists, walk the one that is shorter to rule it out. Either way the first registered body
    // among its components is the one found.
    const GameObject& object = at->GetGameObject();
    const auto& components = object.Components();
    if (components.size() * kComponentToBodyObjectCost > bodyObjects_.size() &&
        std::find(bodyObjects_.begin(), bodyObjects_.end(), &object) == bodyObjects_.end())
      continue;
    for (const auto& component : components)
      if (auto* body = ComponentAs<Rigidbody>(component.get()); body && body->registered_) {
        found = body;
        break;
      }
  }
  collider.attachedRigidbody_ = found;
  collider.attachedKnown_ = true;
  return found;
}

bool PhysicsWorld::SharesBody(const Transform& a, const Rigidbody* bodyA, const Transform& b, const Rigidbody* bodyB) {
  if (bodyA || bodyB) return bodyA == bodyB;
  return a.IsChildOf(b) || b.IsChildOf(a);
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::Step() {
  const float dt = engine_.GetClock().FixedDeltaTime();
  MoveBodies(dt);
  FindContacts();
  UpdateWheels();
  CarryWheeledBodies();
  tracker_.EndStep(events_);
  Dispatch();
}

void PhysicsWorld::MoveBodies(float dt) {
  ++moveStep_;
  for (const SliderJoint* joint : joints_)
    if (Rigidbody* held = joint->HeldBody()) held->heldStep_ = moveStep_;
  for (Rigidbody* body : bodies_) {
    if (HeldByJoint(*body)) continue;
    if (body->pendingPosition_ || body->pendingRotation_) body->ApplyPendingMoves();
    body->Integrate(dt, gravity_);
  }
  for (SliderJoint* joint : joints_) joint->Hold(dt);
}

bool PhysicsWorld::HeldByJoint(const Rigidbody& body) const { return body.heldStep_ == moveStep_; }

void PhysicsWorld::Register(SliderJoint& joint) {
  if (joint.registered_) return;
  joints_.push_back(&joint);
  joint.registered_ = true;
}

void PhysicsWorld::Unregister(SliderJoint& joint) {
  if (!joint.registered_) return;
  std::erase(joints_, &joint);
  joint.registered_ = false;
}

namespace {
using Dense = physics_detail::DenseColliders;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Per lane, all bits set where it is not finite (its exponent bits all set), else none.
LaneMask NotFinite(Lanes lanes) {
  constexpr std::int32_t kExponent = 0x7f800000;
  return (std::bit_cast<LaneMask>(lanes) & kExponent) == kExponent;
}
// Per lane, all bits set where it is -0 (only its sign bit set), else none.
LaneMask MinusZero(Lanes lanes) {
  return std::bit_cast<LaneMask>(lanes) == std::numeric_limits<std::int32_t>::min();
}

// A zero position (zeros of either sign), a rotation that changes nothing (x, y and z zeros of
// either sign, w exactly 1) and a unit scale.
bool IdentityLocalPose(const Transform& transform) {
  const Vector3 position = transform.LocalPosition();
  const Quaternion rotation = transform.LocalRotation();
  const Vector3 scale = transform.LocalScale();
  return position.x == 0.0f && position.y == 0.0f && position.z == 0.0f && rotation.x == 0.0f && rotation.y == 0.0f &&
         rotation.z == 0.0f && rotation.w == 1.0f && scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f;
}

// Whether a child with an identity local pose works out (Transform::WorkOutWorld, WorkOutAxes)
// bit for bit this transform's world values, which this brings up to date. Its position is this
// one's plus the axes turning the scale times a zero: with finite axes and scale that is a zero
// of either sign, and adding a zero leaves a finite coordinate as it is unless it is -0. Its
// rotation is this one's exactly when this one's is finite and has no -0; its scale is this
// one's times 1; its axes, made from the same rotation, are this one's.
//
// The checks are made on all the values at once, in lanes (the fourth lane of a vector is +0,
// which passes them), with one answer at the end.
bool CarriesChildExactly(const Transform& parent) {
  const Lanes position = LanesOf(parent.Position());
  const Quaternion turn = parent.Rotation();
  const Lanes rotation{turn.x, turn.y, turn.z, turn.w};
  const Lanes scale = LanesOf(parent.LossyScale());
  const std::array<Vector3, 3>& axes = parent.WorldAxes();
  const LaneMask failing = NotFinite(position) | MinusZero(position) | NotFinite(rotation) | MinusZero(rotation) |
                           NotFinite(scale) | NotFinite(LanesOf(axes[0])) | NotFinite(LanesOf(axes[1])) |
                           NotFinite(LanesOf(axes[2]));
  return (failing[0] | failing[1] | failing[2] | failing[3]) == 0;
}

// The answers of CarriesChildExactly worked out in this step, for a few parents by their address
// (a parent usually carries several boxes, in slots side by side, some made in each pass). The
// parents' world values do not change while the step takes the shapes, so an answer holds for
// the whole step; a parent whose entry another one took is worked out again.
class Carriers {
 public:
  bool Carries(const Transform& parent) {
    Entry& entry = entries_[Index(parent)];
    if (entry.parent != &parent) entry = {&parent, CarriesChildExactly(parent)};
    return entry.carries;
  }

 private:
  static constexpr std::size_t kEntries = 16;
  struct Entry {
    const Transform* parent = nullptr;
    bool carries = false;
  };
  static std::size_t Index(const Transform& parent) {
    const auto address = reinterpret_cast<std::uintptr_t>(&parent);
    return ((address >> 6) ^ (address >> 10)) % kEntries;
  }
  std::array<Entry, kEntries> entries_{};
};

// The world values of the transform a box's shape is made from, as lanes, taken once for the
// boxes it carries.
struct BoxFrame {
  const std::array<Vector3, 3>* axes = nullptr;
  physics_detail::AxisLanes axisLanes{};
  Lanes position{};
  Lanes scale{};

  void Take(Vector3 worldPosition, const std::array<Vector3, 3>& worldAxes, Vector3 worldScale) {
    axes = &worldAxes;
    axisLanes = physics_detail::AxisLanesOf(worldAxes);
    position = LanesOf(worldPosition);
    scale = LanesOf(worldScale);
  }
};

// Makes the shape of the box at `slot` from its kept settings on the world values of the
// transform it is made from, and its box: the values of Transform::TransformPoint and
// BoxCollider::ComputeWorldShape (physics_detail::WriteBox), the same operations in the same
// order on each of x, y and z.
void MakeBox(Dense& dense, std::size_t slot, const BoxFrame& frame) {
  const Collider::SettingBits& settings = dense.boxSettings[slot];
  // The kept bits are those of (center, size), as ShapeSettings() lists them.
  const auto at = [&settings](std::size_t k) {
    float value;
    std::memcpy(&value, settings.data() + k * sizeof(float), sizeof(float));
    return value;
  };
  const Lanes center{at(0), at(1), at(2), 0.0f};
  const Lanes size{at(3), at(4), at(5), 0.0f};
  // position + RotateByAxes(axes, Vector3::Scale(scale, center)).
  const physics_detail::AxisLanes& axes = frame.axisLanes;
  const Lanes scaled = frame.scale * center;
  const Lanes centre = frame.position + ((axes.right * scaled[0] + axes.up * scaled[1]) + axes.forward * scaled[2]);
  // Vector3::Scale(size, scale) * 0.5f.
  const Lanes half = (size * frame.scale) * 0.5f;
  WorldShape& shape = dense.boxShapes[slot];
  dense.boxes[slot] = physics_detail::WriteBox(shape, centre, *frame.axes, axes, half);
  dense.shapes[slot] = &shape;
}

// Makes the shape of the box at `slot` again, into the world's own array, when its transform
// reported a move or a change, its settings changed or it is new there, or, for a carried box,
// the parent's world values changed; true when it did. The shape is ComputeWorldShape's, from the
// world values of the box's transform or, where they are the same bit for bit, of its parent.
// A box not `touched` had no setting assigned since its settings were kept: the kept bits are its
// settings, and the collider is not read.
bool TakeBox(const BoxCollider& box, Dense& dense, std::size_t slot, bool moved, bool touched, Carriers& carriers) {
  Dense::Record& record = dense.records[slot];
  Dense::BoxSource& source = dense.boxSources[slot];
  bool sameSettings = true;
  if (touched) {
    const auto settings = box.ShapeSettings();
    Collider::SettingBits& kept = dense.boxSettings[slot];
    sameSettings = Collider::SameSettings(kept, settings);
    if (!sameSettings) Collider::KeepSettings(kept, settings);
  }
  const bool settled = !moved && !record.fresh;
  if (settled && sameSettings && (!record.carried || source.parent->WorldVersion() == source.version)) return false;
  // A carried box whose transform reported nothing still has an identity local pose under the
  // same parent: the transform needs no reading.
  const bool sameParent = settled && record.carried;
  const Transform& own = *record.transform;
  const Transform* parent = sameParent ? source.parent : own.Parent();
  bool carried = false;
  if (parent && (sameParent || IdentityLocalPose(own))) {
    carried = carriers.Carries(*parent);
  }
  record.carried = carried;
  const Transform& from = carried ? *parent : own;
  source.parent = carried ? parent : nullptr;
  source.version = from.WorldVersion();
  BoxFrame frame;
  frame.Take(from.Position(), from.WorldAxes(), from.LossyScale());
  MakeBox(dense, slot, frame);
  return true;
}

// A parent's world values as the first pass of TakeColliders reads them, once for the boxes it
// carries (in slots side by side): its world version, and, once a box of it is to be made again,
// whether it carries them exactly and its position, axes and scale.
struct CarryingParent {
  const Transform* transform = nullptr;
  std::uint32_t version = 0;
  bool read = false;
  bool carries = false;
  BoxFrame frame;

  void Start(const Transform& parent) {
    transform = &parent;
    version = parent.WorldVersion();
    read = false;
  }
  void Read(Carriers& carriers) {
    read = true;
    carries = carriers.Carries(*transform);
    frame.Take(transform->Position(), transform->WorldAxes(), transform->LossyScale());
  }
};

// Takes the shape of a collider of class Shape into its slot again when its transform moved, it
// was touched (a setting assigned, or its kept shape made again meanwhile, by a query) or it is
// new there; true when it did. Otherwise the kept shape is the one it took, made from the same
// transform values and settings: the one the collider would give.
template <typename Shape>
bool Retake(const Collider& collider, Dense::Record& record, bool moved, bool touched, const WorldShape*& shape) {
  if (!moved && !touched && !record.fresh) return false;
  shape = &static_cast<const Shape&>(collider).WorldShape();
  return true;
}

// How many slots ahead the step asks for the lines it is about to read.
constexpr std::size_t kAhead = 4;
}  // namespace

void PhysicsWorld::TakeColliders() {
  Dense& dense = dense_;
  const std::size_t count = dense.Size();
  Dense::FilterInputs& inputs = dense.filterInputs;
  const bool refilter = inputs.stale || inputs.layerChanges != layerChanges_.Count();
  // A body made kinematic or not since the filters saw it has its colliders looked at again (those
  // under a body that came or went are touched already).
  if (!refilter)
    for (std::size_t k = 0; k < bodies_.size(); ++k)
      if (const bool kinematic = bodies_[k]->isKinematic; kinematic != (inputs.kinematic[k] != 0)) {
        inputs.kinematic[k] = kinematic;
        for (std::size_t i = 0; i < count; ++i)
          if (dense.records[i].body == bodies_[k]) dense.touched[i] = 1;
      }
  // The slots that may have changed: all of them when the filters are made again; else those
  // touched, those whose transform reported a move, and the carried boxes whose parent's world
  // version is not the one their shape was made from. The others keep their shape, box and filter
  // without a look at their colliders. A parent carrying several boxes (listed side by side) is
  // read once for them.
  //
  // A carried box that is only to follow its parent (neither touched nor moved, its settings and
  // filter as they were) is made again here, as TakeBox would make it, box and all, from its
  // parent's world values read once; when the parent does not carry it exactly (any more), it is
  // left to TakeBox, which makes it from its own transform.
  std::vector<std::uint32_t>& visits = dense.visits;
  visits.clear();
  Carriers carriers;
  CarryingParent parent;
  for (std::size_t i = 0; i < count; ++i) {
    if (refilter || dense.touched[i] != 0 || dense.Moved(i)) {
      visits.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    Dense::BoxSource& source = dense.boxSources[i];
    if (!source.parent) continue;
    if (source.parent != parent.transform) parent.Start(*source.parent);
    if (parent.version == source.version) continue;
    if (!parent.read) parent.Read(carriers);
    if (!parent.carries) {
      visits.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    MakeBox(dense, i, parent.frame);
    source.version = parent.version;
    dense.changed[i] = 1;
  }
  const std::size_t visiting = visits.size();
  for (std::size_t v = 0; v < visiting; ++v) {
    if (v + 2 * kAhead < visiting) __builtin_prefetch(&dense.records[visits[v + 2 * kAhead]]);
    if (v + kAhead < visiting) {
      // The collider's fields the check reads (of a box only when touched), and for a moved one
      // its transform and kept shape.
      const std::size_t next = visits[v + kAhead];
      const Dense::Record& ahead = dense.records[next];
      if (ahead.kind != Dense::Kind::Box || dense.touched[next] != 0) {
        const auto* fields = static_cast<const char*>(ahead.collider->StepFields());
        __builtin_prefetch(fields);
        __builtin_prefetch(fields + 64);
      }
      if (dense.Moved(next)) {
        PrefetchLines(ahead.transform, sizeof(Transform));
        if (ahead.kind != Dense::Kind::Box) PrefetchLines(&ahead.collider->shape_, sizeof(WorldShape));
      }
    }
    const std::size_t i = visits[v];
    Dense::Record& record = dense.records[i];
    const Collider& collider = *record.collider;
    const bool moved = dense.Moved(i);
    const bool touched = dense.touched[i] != 0;
    bool reshaped = true;
    switch (record.kind) {
      case Dense::Kind::Box:
        reshaped = TakeBox(static_cast<const BoxCollider&>(collider), dense, i, moved, touched, carriers);
        break;
      case Dense::Kind::Sphere:
        reshaped = Retake<SphereCollider>(collider, record, moved, touched, dense.shapes[i]);
        break;
      case Dense::Kind::Capsule:
        reshaped = Retake<CapsuleCollider>(collider, record, moved, touched, dense.shapes[i]);
        break;
      case Dense::Kind::Other:
        dense.shapes[i] = &collider.WorldShape();
        break;
    }
    if (reshaped) dense.changed[i] = 1;
    // Taking the shape may have made the kept one again, which tells: cleared after it. A collider
    // of another kind is taken every step.
    dense.touched[i] = record.kind == Dense::Kind::Other;
    // The filter depends on the layer, the layer matrix, the body and whether either side is a
    // trigger or moves on its own. Without a new layer matrix or layer, an untouched collider's
    // trigger flag was not assigned, its body is the one it had (a body coming or going above it,
    // or a new parent of it or an ancestor, touched it) and its body's kinematic flag is as it was
    // (a body whose flag changed touched its colliders).
    if (!refilter && !touched) continue;
    const bool trigger = collider.isTrigger;
    if (!refilter && !record.fresh && !record.rebody && trigger == record.trigger &&
        (!record.body || record.body->isKinematic == record.kinematic))
      continue;
    // The layer matrix, and a contact needs a trigger or a body that moves on its own on at least
    // one side: the broad phase leaves out the other pairs before comparing their boxes.
    physics_detail::BroadPhase::Filter filter;
    const int layer = collider.GetGameObject().Layer();
    const bool valid = ValidLayer(layer);
    filter.layerBit = valid ? std::uint32_t{1} << static_cast<unsigned>(layer) : 0u;
    filter.ignores = valid ? ignoredLayers_[static_cast<std::size_t>(layer)] : 0u;
    const Rigidbody* body = AttachedBodyOf(collider);
    filter.active = trigger || (body && !body->isKinematic);
    record.body = body;  // no hook runs before the pairs are read: it stays so
    record.kinematic = body && body->isKinematic;
    record.trigger = trigger;
    record.fresh = false;
    record.rebody = false;
    if (!(filter == dense.filters[i])) {
      dense.filters[i] = filter;
      dense.changed[i] = 1;
    }
    // The body may change without the filter (another body that moves on its own, at the same
    // layer): the key tells the broad phase.
    if (const std::uint32_t key = body ? body->Id().slot : 0; key != dense.bodyKeys[i]) {
      dense.bodyKeys[i] = key;
      dense.changed[i] = 1;
    }
  }
  // Every transform that reported a move carries a collider of a known kind, whose shape was
  // taken: each is up to date now, but for those that carry only boxes carried by their parents.
  // Those stay stale and report no further moves until read; their boxes do not go by the flags.
  dense.ClearMoved();
  // The boxes of the other shapes taken again (and of slots taken by another collider, which were
  // touched), read once the shapes' stores are done rather than right after each was made. A
  // box's was written with its shape; a slot taken over got the box of the collider taking it.
  for (const std::uint32_t i : visits)
    if (dense.changed[i] != 0 && dense.records[i].kind != Dense::Kind::Box) dense.boxes[i] = dense.shapes[i]->bounds;
  if (refilter)
    for (std::size_t k = 0; k < bodies_.size(); ++k) inputs.kinematic[k] = bodies_[k]->isKinematic;
  inputs.layerChanges = layerChanges_.Count();
  inputs.stale = false;
}

void PhysicsWorld::FindContacts() {
  TakeColliders();
  // The pairs of two colliders of one body are left out there; those of two without a body still
  // need the transforms' test below.
  broadPhase_.FindPairs(dense_.boxes, candidates_, dense_.filters, dense_.changed, dense_.bodyKeys);
  std::fill(dense_.changed.begin(), dense_.changed.end(), std::uint8_t{0});
  tracker_.BeginStep();
  // The shapes of the pairs a few ahead are asked for while a pair is tested.
  constexpr std::size_t kPairsAhead = 3;
  const auto askForShapes = [this](std::pair<int, int> pair) {
    for (const int slot : {pair.first, pair.second}) {
      const WorldShape* shape = dense_.shapes[static_cast<std::size_t>(slot)];
      PrefetchLines(shape, sizeof(WorldShape));
    }
  };
  for (std::size_t k = 0; k < kPairsAhead && k < candidates_.size(); ++k) askForShapes(candidates_[k]);
  for (std::size_t k = 0; k < candidates_.size(); ++k) {
    if (k + kPairsAhead < candidates_.size()) askForShapes(candidates_[k + kPairsAhead]);
    const auto first = static_cast<std::size_t>(candidates_[k].first);
    const auto second = static_cast<std::size_t>(candidates_[k].second);
    // The records and ids hold what the pair needs of its colliders (the trigger flags as the
    // filters were checked against them this step): the colliders themselves are not read.
    const Dense::Record& recordA = dense_.records[first];
    const Dense::Record& recordB = dense_.records[second];
    const bool trigger = recordA.trigger || recordB.trigger;
    if ((!ignoredPairs_.empty() && GetIgnoreCollision(*recordA.collider, *recordB.collider)) ||
        SharesBody(*recordA.transform, recordA.body, *recordB.transform, recordB.body))
      continue;
    // The broad phase found the pair by the boxes' Bounds::Intersects test: only the shapes are left.
    const WorldShape& shapeA = *dense_.shapes[first];
    const WorldShape& shapeB = *dense_.shapes[second];
    if (!physics_detail::OverlapsWithinBounds(shapeA, shapeB)) continue;
    const ObjectId idA = dense_.ids[first];
    const ObjectId idB = dense_.ids[second];
    const bool aFirst = idA < idB;
    TrackedPair& pair = tracker_.Emplace();
    pair.a = aFirst ? idA : idB;
    pair.b = aFirst ? idB : idA;
    pair.kind = trigger ? ContactKind::Trigger : ContactKind::Collision;
    if (!trigger) pair.contact = physics_detail::EstimateContact(aFirst ? shapeA : shapeB, aFirst ? shapeB : shapeA);
  }
}

void PhysicsWorld::UpdateWheels() {
  const std::size_t count = wheels_.size();
  wheelProbes_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const WheelCollider& wheel = *wheels_[k];
    WheelProbe& probe = wheelProbes_[k];
    const WheelCollider::Sphere sphere = wheel.WorldSphere();
    probe.centre = sphere.centre;
    probe.radius = sphere.radius;
    probe.up = wheel.GetTransform().Up();
    probe.reach = Mathf::Max(wheel.suspensionDistance, 0.0f) + sphere.radius;
    probe.ray = physics_detail::RayBounds(probe.centre, -probe.up, probe.reach);
    probe.body = AttachedBodyOf(wheel);
  }
  // The wheels of one body are usually listed together, and stand close: they share a query.
  for (std::size_t first = 0; first < count;) {
    std::size_t last = first + 1;
    if (const Rigidbody* body = wheelProbes_[first].body)
      while (last < count && wheelProbes_[last].body == body) ++last;
    ProbeGround(first, last);
    first = last;
  }
}

namespace {

// One box that holds each of the boxes: every edge of `box` (centre -/+ extents, as
// Bounds::Intersects takes them) lies at or beyond the same edge of each. False when an edge is
// not finite.
template <typename BoxOf, typename Range>
bool BoxHolding(const Range& range, BoxOf&& boxOf, Bounds& box) {
  Vector3 low{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  Vector3 high = -low;
  for (const auto& each : range) {
    const Bounds& one = boxOf(each);
    const Vector3 oneLow = one.Min();
    const Vector3 oneHigh = one.Max();
    if (!Finite(oneLow) || !Finite(oneHigh)) return false;
    low = Vector3::Min(low, oneLow);
    high = Vector3::Max(high, oneHigh);
  }
  box.SetMinMax(low, high);
  // Rounding in the centre and extents may move an edge inwards by a little: grow it back.
  for (int axis = 0; axis < 3; ++axis) {
    const float c = box.center[axis];
    float& e = box.extents[axis];
    while (std::isfinite(e) && (c - e > low[axis] || c + e < high[axis])) e = std::nextafter(e, Mathf::Infinity);
    if (!std::isfinite(c) || !std::isfinite(e)) return false;
  }
  return true;
}

}  // namespace

void PhysicsWorld::ProbeGround(std::size_t first, std::size_t last) {
  const std::span<const WheelProbe> probes(wheelProbes_.data() + first, last - first);
  Rigidbody* body = probes.front().body;
  const Transform* own = body ? &body->GetTransform() : nullptr;
  // The ground candidates: solid colliders outside the body's object tree, whose boxes meet a
  // ray's box (only those can be hit). With several wheels, those meeting a box around all their
  // rays, and then each wheel takes those that meet its own ray's box: the same colliders that a
  // query with its own ray's box finds.
  Bounds shared;
  const bool sharing = probes.size() > 1 &&
                       BoxHolding(probes, [](const WheelProbe& probe) -> const Bounds& { return probe.ray; }, shared);
  auto findCandidates = [&](const Bounds& box) {
    broadPhase_.Query(dense_.boxes, box, wheelCandidates_);
    std::erase_if(wheelCandidates_, [&](int candidate) {
      const Collider& ground = *dense_.records[static_cast<std::size_t>(candidate)].collider;
      return ground.isTrigger || (own && ground.GetTransform().IsChildOf(*own));
    });
  };
  if (sharing) findCandidates(shared);

  bool massCentreKnown = false;
  Vector3 massCentre;
  for (std::size_t k = first; k < last; ++k) {
    WheelCollider& wheel = *wheels_[k];
    const WheelProbe& probe = wheelProbes_[k];
    if (!sharing) findCandidates(probe.ray);
    const Vector3 down = -probe.up;
    const int layer = wheel.GetGameObject().Layer();
    float nearest = Mathf::Infinity;
    for (const int candidate : wheelCandidates_) {
      const auto i = static_cast<std::size_t>(candidate);
      if (sharing && !dense_.boxes[i].Intersects(probe.ray)) continue;
      if (GetIgnoreLayerCollision(layer, dense_.records[i].collider->GetGameObject().Layer())) continue;
      if (const auto hit = physics_detail::CastRay(*dense_.shapes[i], probe.centre, down, probe.reach);
          hit && hit->distance < nearest)
        nearest = hit->distance;
    }
    const bool grounded = nearest < Mathf::Infinity;
    wheel.grounded_ = grounded;
    if (grounded) wheel.groundHeight_ = (probe.centre + down * nearest).y;
    if (grounded && body && probe.radius > 0.0f) {
      const Transform& transform = wheel.GetTransform();
      const Vector3 rolling = wheel.steerAngle == 0.0f
                                  ? transform.Forward()
                                  : Quaternion::AngleAxis(wheel.steerAngle, probe.up) * transform.Forward();
      // The body does not move while its wheels are probed: its centre of mass is taken once.
      if (!massCentreKnown) {
        massCentre = body->WorldCenterOfMass();
        massCentreKnown = true;
      }
      const float speed = Vector3::Dot(body->PointVelocity(probe.centre, massCentre), rolling);
      wheel.rpm_ = speed / (2.0f * Mathf::PI * probe.radius) * 60.0f;
    }
  }
}

}  // namespace engine
