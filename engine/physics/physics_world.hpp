#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/hierarchy_changes.hpp"
#include "engine/core/layer_changes.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/dense_colliders.hpp"
#include "engine/physics/overlap_tracker.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {

class Collider;
class Rigidbody;
class SliderJoint;
class WheelCollider;

// The engine's physics: the colliders, bodies and wheels that are enabled on active objects, the
// layer collision matrix, contacts and queries. Obtained with
// Engine::Current().GetModule<PhysicsWorld>() (or through the Physics facade).
//
// A physics step runs after the step's FixedUpdate calls:
// 1. bodies take their pending moves and the non-kinematic ones integrate (Rigidbody), then the
//    slider joints place the bodies they hold (SliderJoint);
// 2. every collider's world shape is taken (kept from the last step while neither its transform
//    nor its fields changed) and the broad phase finds the boxes that overlap;
// 3. each such pair passes the contact rules below and an exact shape test, and joins the step's
//    pair set; wheels probe the ground (a ray tested only against the colliders whose boxes the
//    broad phase finds around it), and the wheels carry their bodies (below);
// 4. the pair set is diffed against the previous step's (OverlapTracker);
// 5. only then are the events delivered: exits, enters, stays.
//
// Wheeled bodies. The wheels attached to one non-kinematic body carry it while any of them is
// grounded (the ground is the nearest solid collider under the wheel that is not part of the
// body's own object tree): the body is moved along world y so that its grounded wheels' centres
// stand, on average, `radius` + half `suspensionDistance` above the ground (their ride height),
// it loses its downward speed, it loses the mean `sidewaysFriction` share of its speed along its
// right axis, and it turns about its up axis like a bicycle: yaw rate = forward speed x
// tan(front steer angle) / wheelbase, where the front wheels are those ahead of the mean wheel
// position along the body's forward axis, the steer angle is their mean and the wheelbase is the
// distance between the mean front and mean rear wheel (no yaw with a wheelbase of zero). With no
// wheel grounded the body keeps its motion and falls under gravity. The corrections apply after
// the step's contacts were found, so contacts see the pose before them.
//
// Contact rules:
// - a pair with at least one trigger reports OnTriggerEnter/Stay/Exit (no body needed);
// - a pair of solid colliders reports OnCollisionEnter/Stay/Exit only when at least one of them
//   is attached to a non-kinematic body; other solid pairs report nothing;
// - never between colliders attached to the same body, nor, without bodies, between colliders
//   on one object or on an object and its descendants;
// - never for layers the matrix ignores or pairs ignored with IgnoreCollision; a pair that is
//   touching when it becomes ignored exits at the next step.
//
// Delivery: each side hears of the other, on the components of the collider's own object and,
// when the collider's body sits on another object, on the components of that body's object too
// (the collider's object first). Objects that are inactive or being destroyed hear nothing;
// components hear whether enabled or not. A handler may destroy, disable or create objects:
// events of colliders that left meanwhile are skipped, new colliders count from the next step.
//
// A collider that is disabled, deactivated or destroyed while touching ends its pairs at once:
// the exits are delivered from its OnDisable, while it is still alive. The other side always
// hears them; the collider's own side (its object and its body's object) only when the collider
// itself was switched off with SetEnabled(false), not when its object goes inactive or it or its
// object is destroyed.
//
// Queries read the live transforms, so a collider created this frame is found at once. They use
// layer masks (bit n = layer n), not the collision matrix, and report triggers unless asked not
// to. A ray that starts inside a collider does not hit that collider.
class PhysicsWorld final : public EngineModule, private HierarchyChanges::Hearer {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Metres per second squared, applied to bodies with useGravity.
  [[nodiscard]] Vector3 Gravity() const { return gravity_; }
  void SetGravity(Vector3 gravity) { gravity_ = gravity; }

  // Layer collision matrix (layers 0..31; others are logged and ignored). Symmetric.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  // Contacts between two given colliders; kept while both exist, dropped when one is destroyed.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  [[nodiscard]] bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // The nearest hit along the ray within maxDistance (metres). The direction need not be unit
  // length; a zero direction hits nothing.
  [[nodiscard]] std::optional<RaycastHit> Raycast(
      Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every hit along the ray, nearest first (equal distances by collider id).
  [[nodiscard]] std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // RaycastAll into `results` without allocating: the nearest hits that fit; returns their count.
  int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                      float maxDistance = Mathf::Infinity, int layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Colliders overlapping or touching an oriented box (half sizes in metres), by collider id.
  [[nodiscard]] std::vector<Collider*> OverlapBox(
      Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
      int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                         Quaternion orientation = Quaternion::Identity(), int layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  [[nodiscard]] std::vector<Collider*> OverlapSphere(
      Vector3 center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Whether anything overlaps the box or sphere.
  [[nodiscard]] bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
                              int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  [[nodiscard]] bool CheckSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Colliders in the world (enabled on active objects; wheels not counted).
  [[nodiscard]] int ColliderCount() const { return static_cast<int>(dense_.Size()); }
  // Pairs touching after the last physics step, contacts of both kinds.
  [[nodiscard]] int TouchingPairCount() const { return static_cast<int>(tracker_.Pairs().size()); }
  // The shape of a collider in the world as the last physics step took it (what its pairs and the
  // wheels' probes read), or null when it is out or not taken yet (engine and test use).
  [[nodiscard]] const physics_detail::WorldShape* StepShape(const Collider& collider) const {
    return collider.worldIndex_ >= 0 ? dense_.shapes[static_cast<std::size_t>(collider.worldIndex_)] : nullptr;
  }
  // The world box of a box collider as the last physics step made it, while nothing it was made
  // from changed since (its transform reported no change, its settings were not assigned, the
  // parent it was carried by kept its world values): the bits of collider.Bounds(). Else null.
  [[nodiscard]] const Bounds* CurrentStepBox(const Collider& collider) const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class SliderJoint;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void DeliverPendingExits(ObjectId leaving);
  // Ends the pairs of a collider leaving the world, delivering their exits.
  void EndPairsOf(const Collider& collider);
  void Forget(const Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  // Kept on the collider until a body comes or goes on its object or an ancestor, or one of them
  // takes another parent (ForgetBodiesUnder).
  [[nodiscard]] Rigidbody* AttachedBodyOf(const Collider& collider) {
    return collider.attachedKnown_ ? collider.attachedRigidbody_ : FindAttachedBody(collider);
  }
  [[nodiscard]] Rigidbody* FindAttachedBody(const Collider& collider);
  // The colliders on `top` and its descendants find their bodies again, and those in the world
  // have their filters made again at the next step: the first body up their chain may be another.
  void ForgetBodiesUnder(const Transform& top);
  void Reparented(Transform& transform) override { ForgetBodiesUnder(transform); }

  void Step();
  void MoveBodies(float dt);
  void FindContacts();
  // Brings dense_ up to date with the colliders (FindContacts' first part).
  void TakeColliders();
  void UpdateWheels();
  // Finds the ground of wheels [first, last) of wheels_, which share one body (or are one wheel).
  void ProbeGround(std::size_t first, std::size_t last);
  void CarryWheeledBodies();
  void Register(SliderJoint& joint);
  void Unregister(SliderJoint& joint);
  [[nodiscard]] bool HeldByJoint(const Rigidbody& body) const;
  void Dispatch();

  [[nodiscard]] bool Ignored(const Collider& a, const Collider& b) const;
  // Whether two colliders (on these transforms) move together: the same body (as attached to
  // each), or, with no body on either, one's transform under the other's.
  [[nodiscard]] static bool SharesBody(const Transform& a, const Rigidbody* bodyA, const Transform& b,
                                       const Rigidbody* bodyB);
  // The collider with this id while it is in the world (or is the one leaving it now), else null.
  [[nodiscard]] Collider* Present(ObjectId id, ObjectId leaving) const;
  // Which sides of a pair heard its enter, while the step's events are being delivered.
  [[nodiscard]] std::pair<bool, bool> SidesThatEntered(const physics_detail::TrackedPair& pair) const;
  // A pair's colliders as Present found them, and the counts they depend on then: they hold while
  // no object or component was removed (or added) and no collider came into or left the world.
  struct PairLookup {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t objectChanges = 0;
    std::uint64_t colliderChanges = 0;
    bool found = false;
  };
  [[nodiscard]] bool Holds(const PairLookup& lookup) const {
    return lookup.found && lookup.objectChanges == engine_.ObjectChanges() && lookup.colliderChanges == colliderChanges_;
  }
  void LookUp(const physics_detail::TrackedPair& pair, ObjectId leaving, PairLookup& lookup) const;
  void Deliver(physics_detail::ContactPhase phase, const physics_detail::TrackedPair& pair, ObjectId leaving);
  // One side of a pair hears it: the lower-id side (a), or with `flip` the other one (b).
  void DeliverSide(physics_detail::ContactPhase phase, const physics_detail::TrackedPair& pair, bool flip,
                   ObjectId leaving, PairLookup& lookup);
  // The part of DeliverSide past its checks: the components of `own` and of `bodyObject` (either
  // may be null) that have `hook` hear it, in their order.
  void CallHearers(physics_detail::ContactPhase phase, const physics_detail::TrackedPair& pair, bool flip,
                   ObjectId leaving, PairLookup& lookup, unsigned hook, const GameObject* own,
                   const GameObject* bodyObject);
  void Call(Component& component, physics_detail::ContactPhase phase, const physics_detail::TrackedPair& pair,
            Collider& self, Collider& other, bool flip);

  template <typename Accept>
  void VisitQueryCandidates(const physics_detail::WorldShape& query, int layerMask, QueryTriggerInteraction triggers,
                            Accept&& accept);
  void CollectOverlaps(const physics_detail::WorldShape& query, int layerMask, QueryTriggerInteraction triggers);
  int CopyOverlaps(std::span<Collider*> results) const;
  void CollectRayHits(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers);
  // The colliders on the layers of `layerMask`, in the order of their slots.
  const std::vector<Collider*>& CollidersOnLayers(int layerMask);

  Engine& engine_;
  Vector3 gravity_ = kDefaultGravity;
  std::array<std::uint32_t, 32> ignoredLayers_{};  // bit b of entry a: layers a and b ignore each other
  static constexpr std::size_t kExpectedColliders = 2048;
  static constexpr std::size_t kExpectedWheels = 64;
  // The busiest roads measured keep about 370 pairs touching at once.
  static constexpr std::size_t kExpectedPairs = 1024;
  static constexpr std::size_t kExpectedDeliveryDepth = 4;
  static constexpr std::size_t kExpectedReceivers = 64;  // components hearing one contact side
  static constexpr std::size_t kExpectedRayHits = 256;
  std::vector<std::pair<ObjectId, ObjectId>> ignoredPairs_;  // sorted, first < second

  std::vector<WheelCollider*> wheels_;
  std::vector<Rigidbody*> bodies_;  // sorted by id, so integration order is stable
  std::vector<const GameObject*> bodyObjects_;  // each body's object, in the order of bodies_
  std::vector<SliderJoint*> joints_;  // in the order they were enabled
  std::uint64_t moveStep_ = 0;  // counts MoveBodies calls; a body held by a joint this step carries it

  // One wheel's ground probe, this step: the wheel's sphere in the world, its up axis, its ray
  // down (`reach` metres long, inside the box `ray`) and its body (null when none).
  struct WheelProbe {
    Rigidbody* body = nullptr;
    Vector3 centre;
    Vector3 up;
    float radius = 0.0f;
    float reach = 0.0f;
    Bounds ray;
  };
  std::vector<WheelProbe> wheelProbes_;  // per wheel of wheels_

  // One wheeled body's wheels, gathered per step.
  struct WheelGroup {
    Rigidbody* body = nullptr;
    Vector3 origin;   // the body's position and forward axis
    Vector3 forward;
    int wheels = 0;
    int grounded = 0;
    float heightError = 0.0f;  // summed over grounded wheels: ride height minus centre height
    float friction = 0.0f;     // summed over grounded wheels
    float zSum = 0.0f;         // summed forward coordinate of every wheel, body frame
    int front = 0;             // wheels ahead of the mean, and their summed forward coordinate and steer
    float frontZ = 0.0f;
    float steer = 0.0f;
    int rear = 0;              // the others
    float rearZ = 0.0f;
  };
  std::vector<WheelGroup> wheelGroups_;
  // Per wheel of wheels_, this step: its group (-1: it carries nothing) and its forward
  // coordinate in its body's frame.
  std::vector<int> wheelGroupOf_;
  std::vector<float> wheelForward_;

  // The colliders in the world, by slot (their worldIndex_): each with its shape, box, filter and
  // body as of the last step.
  physics_detail::DenseColliders dense_;
  // Step buffers, reused.
  std::vector<std::pair<int, int>> candidates_;
  std::vector<int> wheelCandidates_;  // ground candidates of the wheels being probed
  physics_detail::BroadPhase broadPhase_;
  physics_detail::OverlapTracker tracker_;
  std::vector<physics_detail::ContactEvent> events_;
  int dispatchIndex_ = -1;  // the event being delivered, -1 outside delivery
  int dispatchSide_ = 0;    // 0 while its lower-id side hears it, 1 for the other side

  // Delivery buffers, one per nesting level (a handler's disable delivers exits within a delivery).
  struct Receiver {
    Component* component = nullptr;  // valid while no object or component was removed since it was gathered
    ObjectId id;
  };
  std::vector<std::vector<Receiver>> receiverScratch_;
  std::vector<std::vector<physics_detail::TrackedPair>> leavingScratch_;
  int deliveryDepth_ = 0;

  // Query buffers, reused.
  std::vector<RaycastHit> rayHits_;
  std::vector<Collider*> overlapHits_;

  // The colliders on the layers of the masks queried last, each list kept while no collider came
  // or went and no object changed its layer (the count of both is its generation).
  struct MaskedColliders {
    int mask = 0;
    std::uint64_t generation = 0;  // 0: not made yet
    std::vector<Collider*> colliders;
  };
  static constexpr std::size_t kMaskedLists = 4;
  std::array<MaskedColliders, kMaskedLists> maskedColliders_;
  std::size_t nextMaskedList_ = 0;  // the list made again for a mask not among them
  std::uint64_t colliderChanges_ = 0;  // colliders that came or went
  const LayerChanges& layerChanges_;
};

}  // namespace engine
