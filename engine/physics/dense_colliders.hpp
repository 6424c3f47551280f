#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object_id.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/world_shape.hpp"

namespace engine {
class Rigidbody;
}

namespace engine::physics_detail {

// The physics world's colliders as its steps read them: per slot (the collider's place in the
// world, its worldIndex_) a record of what its shape and filter were made from, its
// shape, box and filter, each kind in an array of its own so that the step reads them in order.
// A step takes a collider's shape again only when its transform reported a move (the transforms
// carrying colliders are watched, one flag each) or its settings changed (assigning one touches
// its slot), and its filter only when what it depends on may have changed; the other slots keep
// last step's, and their colliders are not read.
//
// A box's shape is made into an array of the world's own (`boxShapes`), so the step writes none
// of the collider's lines; the collider's kept shape is made again only when something else asks
// for it. A box on a transform with an identity local pose (zero position, a rotation that
// changes nothing, unit scale) whose parent's world values pass the checks of
// CarriesChildExactly has bit for bit its parent's world values: its shape is made from the
// parent's (`carried`), and its own transform is left to be brought up to date by whoever reads
// it. Being left stale, such a transform reports no moves of its ancestors, only changes of its
// own local values or parent: a carried box is taken again when its transform reports one, or
// when the parent's world version is not the one its shape was made from.
class DenseColliders {
 public:
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Other };

  // One cache line each.
  struct alignas(64) Record {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's
    const Rigidbody* body = nullptr;       // the attached body its filter was made with
    Kind kind = Kind::Other;
    bool trigger = false;    // isTrigger when its filter was made
    bool kinematic = false;  // the body's isKinematic then
    bool fresh = true;       // new in this slot: its shape and filter are still to be made
    bool carried = false;    // a box whose shape was made from its transform's parent
    // Its attached body may be another one (a body came or went on its object or an ancestor, or
    // one of them took another parent) since its filter was made; its slot is touched too.
    bool rebody = false;
  };
  // Per slot, for a box: the parent its shape was made from when `carried` (its transform's
  // parent still while the transform reports no change), and the world version of the transform
  // it was made from.
  struct BoxSource {
    const Transform* parent = nullptr;
    std::uint32_t version = 0;
  };

  void Reserve(std::size_t colliders);
  [[nodiscard]] std::size_t Size() const { return records.size(); }

  // A collider joins at the end (its slot is the size before); the one at `slot` leaves, the last
  // one taking its place. Its transform is watched while a collider on it is in.
  void Add(Collider& collider);
  void Remove(std::size_t slot);

  // Whether the transform of the collider at `slot` reported a move since the flags were last
  // cleared.
  [[nodiscard]] bool Moved(std::size_t slot) const { return moved_[watches[slot]] != 0; }
  // Called once every moved transform was brought up to date (taking a collider's shape does it).
  void ClearMoved();

  std::vector<Record> records;
  std::vector<std::uint32_t> watches;  // per slot, its transform's slot among the watched transforms
  // Per slot: the collider's settings were assigned (its notice tells this array), its kept shape
  // was made again (of a kind whose kept shape the step reads: not a box), it is new in the slot
  // or took it over, or it is of a kind taken every step:
  // the step looks at it (and clears it).
  std::vector<std::uint8_t> touched;
  std::vector<std::uint32_t> visits;  // the step's slots to look at, reused
  std::vector<ObjectId> ids;  // per slot, the collider's id (the pairs read it without the collider)
  // The shape each slot's pairs and probes read: for a box its entry of boxShapes, for a sphere
  // or capsule its collider's kept shape (for another kind, its WorldShape()).
  std::vector<const WorldShape*> shapes;
  std::vector<WorldShape> boxShapes;  // per slot; used by boxes only
  std::vector<BoxSource> boxSources;  // per slot; used by boxes only
  // Per slot, for a box: the settings its shape was made from (apart from the records, so that a
  // box following its parent is made without reading its record).
  std::vector<Collider::SettingBits> boxSettings;
  std::vector<Bounds> boxes;
  std::vector<BroadPhase::Filter> filters;
  // Per slot, the key of the record's body for the broad phase (its id's slot, which no other
  // registered body shares; 0: none), made with the filter: the colliders of one body never pair.
  std::vector<std::uint32_t> bodyKeys;
  // Per slot: its box, filter or body key changed, or another collider took the slot, since the broad phase
  // last read them (it clears them).
  std::vector<std::uint8_t> changed;
  // What every filter was last made with: the world's count of layer changes; `stale` when the
  // layer matrix changed since. `kinematic` holds each body's isKinematic as the filters last saw
  // it, in the order of the world's bodies (a body joining takes its flag as it is then: the
  // colliders under it are made again anyway).
  struct FilterInputs {
    std::uint64_t layerChanges = 0;
    bool stale = true;
    std::vector<std::uint8_t> kinematic;
  };
  // The collider at `slot` has its filter and body made again at the next step.
  void Rebody(std::size_t slot) {
    records[slot].rebody = true;
    touched[slot] = 1;
  }
  FilterInputs filterInputs;

 private:
  Transform::MovedFlags moved_;            // per watch slot
  std::vector<std::uint32_t> watchers_;    // per watch slot, the colliders in on its transform; 0: free
  std::vector<std::uint32_t> freeWatches_;
};

}  // namespace engine::physics_detail
