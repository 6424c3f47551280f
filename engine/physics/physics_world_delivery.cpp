#include "engine/physics/physics_world.hpp"

#include <cstddef>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

// The delivery of contact events to the components that hear them.
namespace engine {

using physics_detail::ContactEstimate;
using physics_detail::ContactKind;
using physics_detail::ContactPhase;
using physics_detail::TrackedPair;

namespace {

// A contact phase's hook, by kind and phase: its name and its bit in a component's hook mask.
struct ContactHook {
  const char* name;
  unsigned bit;
};

const ContactHook& HookOf(ContactPhase phase, ContactKind kind) {
  // Rows by kind (trigger, collision), columns by phase (exit, enter, stay).
  static constexpr ContactHook kHooks[2][3] = {
      {{"OnTriggerExit", detail::kHookTriggerExit},
       {"OnTriggerEnter", detail::kHookTriggerEnter},
       {"OnTriggerStay", detail::kHookTriggerStay}},
      {{"OnCollisionExit", detail::kHookCollisionExit},
       {"OnCollisionEnter", detail::kHookCollisionEnter},
       {"OnCollisionStay", detail::kHookCollisionStay}},
  };
  return kHooks[static_cast<std::size_t>(kind)][static_cast<std::size_t>(phase)];
}

Vector3 VelocityOf(const Rigidbody* body) { return body ? body->velocity : Vector3::Zero(); }

}  // namespace

// --- delivery ----------------------------------------------------------------------------------

void PhysicsWorld::Dispatch() {
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].delivered) continue;
    dispatchIndex_ = static_cast<int>(i);
    // The pair stays where the tracker keeps it throughout (a collider leaving moves none).
    Deliver(events_[i].phase, *events_[i].pair, {});
  }
  dispatchIndex_ = -1;
}

std::pair<bool, bool> PhysicsWorld::SidesThatEntered(const TrackedPair& pair) const {
  if (dispatchIndex_ < 0) return {true, true};
  for (std::size_t i = static_cast<std::size_t>(dispatchIndex_); i < events_.size(); ++i) {
    const auto& event = events_[i];
    if (event.phase != ContactPhase::Enter || event.pair->a != pair.a || event.pair->b != pair.b ||
        event.pair->kind != pair.kind)
      continue;
    // Its enter is pending: nobody heard it yet, or only the sides up to the one hearing now.
    if (static_cast<int>(i) > dispatchIndex_) return {false, false};
    return {true, dispatchSide_ == 1};
  }
  return {true, true};
}

inline Collider* PhysicsWorld::Present(ObjectId id, ObjectId leaving) const {
  auto* collider = static_cast<Collider*>(engine_.Find(id));
  if (!collider) return nullptr;
  return collider->worldIndex_ >= 0 || (id == leaving && !leaving.IsNull()) ? collider : nullptr;
}

inline void PhysicsWorld::LookUp(const TrackedPair& pair, ObjectId leaving, PairLookup& lookup) const {
  lookup.a = Present(pair.a, leaving);
  lookup.b = Present(pair.b, leaving);
  lookup.objectChanges = engine_.ObjectChanges();
  lookup.colliderChanges = colliderChanges_;
  lookup.found = true;
}

namespace {

// Whether any component of the object may hear the hook: a component of its type's has it, and
// the object is active and not being destroyed.
bool MayHear(const GameObject& object, unsigned hook) {
  return (object.HooksEverAttached() & hook) != 0 && object.ActiveInHierarchy() && !object.IsDestroyRequested();
}

// The receivers of one side held on the stack (one frame per nesting level); more go to the
// level's scratch list.
constexpr std::size_t kReceiversOnStack = 8;

}  // namespace

// Inlined: about half the sides end in its checks, before anything is gathered or called.
[[gnu::always_inline]] inline void PhysicsWorld::DeliverSide(ContactPhase phase, const TrackedPair& pair, bool flip,
                                                              ObjectId leaving, PairLookup& lookup) {
  // What was looked up before a hook ran is looked up again once an object, a component or a
  // collider may have gone.
  if (!Holds(lookup)) LookUp(pair, leaving, lookup);
  if (!lookup.a || !lookup.b) return;
  Collider& receiver = flip ? *lookup.b : *lookup.a;
  // A leaving collider's own side hears only when it was switched off on a live object; an
  // object going inactive or being destroyed does not hear its own exits.
  if (!leaving.IsNull() && (flip ? pair.b : pair.a) == leaving &&
      (receiver.Enabled() || receiver.IsDestroyRequested()))
    return;

  // Snapshot the hearing components: the collider's object, then its body's object; only those
  // whose type has this hook (the others' is empty).
  const unsigned hook = HookOf(phase, pair.kind).bit;
  const GameObject& own = receiver.GetGameObject();
  const GameObject* bodyObject = nullptr;
  if (const Rigidbody* body = AttachedBodyOf(receiver); body && &body->GetGameObject() != &own)
    bodyObject = &body->GetGameObject();
  const bool ownHears = MayHear(own, hook);
  const bool bodyHears = bodyObject && MayHear(*bodyObject, hook);
  if (!ownHears && !bodyHears) return;
  CallHearers(phase, pair, flip, leaving, lookup, hook, ownHears ? &own : nullptr, bodyHears ? bodyObject : nullptr);
}

// Inline: called once per hearing component, from one place.
inline void PhysicsWorld::Call(Component& component, ContactPhase phase, const TrackedPair& pair, Collider& self,
                               Collider& other, bool flip) {
  const char* const hook = HookOf(phase, pair.kind).name;
  // Two calls, so that a trigger's (the most) does not carry the collision's frame.
  if (pair.kind == ContactKind::Trigger) {
    engine_.CallHook(component, hook, [&] {
      switch (phase) {
        case ContactPhase::Enter:
          component.OnTriggerEnter(other);
          break;
        case ContactPhase::Stay:
          component.OnTriggerStay(other);
          break;
        case ContactPhase::Exit:
          component.OnTriggerExit(other);
          break;
      }
    });
    return;
  }
  engine_.CallHook(component, hook, [&] {
    Collision collision;
    collision.thisCollider = &self;
    collision.collider = &other;
    collision.rigidbody = AttachedBodyOf(other);
    collision.relativeVelocity = VelocityOf(collision.rigidbody) - VelocityOf(AttachedBodyOf(self));
    if (phase != ContactPhase::Exit) {
      const ContactEstimate& contact = pair.contact;
      collision.contactCount = 1;
      collision.contacts[0] = {contact.point, flip ? -contact.normal : contact.normal, contact.separation, &self, &other};
    }
    switch (phase) {
      case ContactPhase::Enter:
        component.OnCollisionEnter(collision);
        break;
      case ContactPhase::Stay:
        component.OnCollisionStay(collision);
        break;
      case ContactPhase::Exit:
        component.OnCollisionExit(collision);
        break;
    }
  });
}

void PhysicsWorld::CallHearers(ContactPhase phase, const TrackedPair& pair, bool flip, ObjectId leaving,
                               PairLookup& lookup, unsigned hook, const GameObject* own, const GameObject* bodyObject) {
  const auto level = static_cast<std::size_t>(deliveryDepth_);
  // Left uninitialised (a plain struct): only the first `count` are written and read.
  struct OnStack {
    Component* component;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  OnStack onStack[kReceiversOnStack];
  std::size_t count = 0;
  bool spilled = false;  // then all of them are in receiverScratch_[level]
  const GameObject* const hearing[2] = {own, bodyObject};
  for (const GameObject* object : hearing) {
    if (!object) continue;
    for (const auto& component : object->Components()) {
      if ((component->HookMask() & hook) == 0) continue;
      const ObjectId id = component->Id();
      if (!spilled && count < kReceiversOnStack) {
        onStack[count++] = {component.get(), id.slot, id.generation};
        continue;
      }
      if (!spilled) {
        if (receiverScratch_.size() <= level) receiverScratch_.resize(level + 1);
        std::vector<Receiver>& scratch = receiverScratch_[level];
        scratch.clear();
        for (std::size_t i = 0; i < count; ++i)
          scratch.push_back({onStack[i].component, ObjectId{onStack[i].slot, onStack[i].generation}});
        spilled = true;
      }
      receiverScratch_[level].push_back({component.get(), id});
      ++count;
    }
  }
  if (count == 0) return;

  const std::uint64_t gatheredAt = engine_.ObjectChanges();
  ++deliveryDepth_;
  for (std::size_t i = 0; i < count; ++i) {
    // (A hook's nested delivery may grow receiverScratch_: it is indexed anew each time.)
    const Receiver heard = spilled ? receiverScratch_[level][i]
                                   : Receiver{onStack[i].component, ObjectId{onStack[i].slot, onStack[i].generation}};
    Component* component = heard.component;
    if (!Holds(lookup)) {
      LookUp(pair, leaving, lookup);
      if (!lookup.a || !lookup.b) break;
    }
    if (engine_.ObjectChanges() != gatheredAt) {
      component = static_cast<Component*>(engine_.Find(heard.id));
      if (!component) continue;
    }
    const GameObject& object = component->GetGameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) continue;
    Call(*component, phase, pair, flip ? *lookup.b : *lookup.a, flip ? *lookup.a : *lookup.b, flip);
  }
  --deliveryDepth_;
}

[[gnu::always_inline]] inline void PhysicsWorld::Deliver(ContactPhase phase, const TrackedPair& pair, ObjectId leaving) {
  // Both sides start from the same lookups while no hook ran in between.
  PairLookup lookup;
  if (!leaving.IsNull()) {
    // An exit from a collider leaving the world: only sides that heard the enter hear it.
    const auto [first, second] = SidesThatEntered(pair);
    if (first) DeliverSide(phase, pair, false, leaving, lookup);
    if (second) DeliverSide(phase, pair, true, leaving, lookup);
    return;
  }
  dispatchSide_ = 0;
  DeliverSide(phase, pair, false, leaving, lookup);
  dispatchSide_ = 1;
  DeliverSide(phase, pair, true, leaving, lookup);
}

// Ends a leaving collider's pairs now, while it is still alive. Nested: an exit handler may
// switch off others.
void PhysicsWorld::EndPairsOf(const Collider& collider) {
  const auto level = static_cast<std::size_t>(deliveryDepth_);
  if (leavingScratch_.size() <= level) leavingScratch_.resize(level + 1);
  leavingScratch_[level].clear();
  tracker_.RemovePairsWith(collider.Id(), leavingScratch_[level]);
  ++deliveryDepth_;
  for (std::size_t i = 0; i < leavingScratch_[level].size(); ++i) {
    const TrackedPair pair = leavingScratch_[level][i];
    Deliver(ContactPhase::Exit, pair, collider.Id());
  }
  --deliveryDepth_;
  DeliverPendingExits(collider.Id());
}

// Exits of this step not yet delivered that hold a collider leaving now: deliver them while it is
// still alive, since the delivery loop would skip them once it is gone.
void PhysicsWorld::DeliverPendingExits(ObjectId leaving) {
  if (dispatchIndex_ < 0) return;
  for (std::size_t i = static_cast<std::size_t>(dispatchIndex_); i < events_.size(); ++i) {
    if (events_[i].phase != ContactPhase::Exit) break;  // exits come first
    if (events_[i].delivered || (events_[i].pair->a != leaving && events_[i].pair->b != leaving)) continue;
    const TrackedPair& pair = *events_[i].pair;
    const bool current = static_cast<int>(i) == dispatchIndex_;
    if (current && dispatchSide_ == 1) continue;  // only its second side was left, and that side is hearing now
    events_[i].delivered = !current;
    PairLookup lookup;
    if (!current) DeliverSide(ContactPhase::Exit, pair, false, leaving, lookup);
    DeliverSide(ContactPhase::Exit, pair, true, leaving, lookup);
  }
}

}  // namespace engine
