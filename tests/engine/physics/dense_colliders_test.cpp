#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "same_shape.hpp"
#include "support/scene_fixture.hpp"

// The physics step keeps each collider's shape, box and filter from step to step, looking again
// only at the colliders whose transform reported a move, whose settings were assigned (they tell
// when assigned) or whose layer or body changed. After every change below, the pairs it reports
// must be those worked out from scratch: every two colliders in the world, their shapes made
// afresh and the contact rules.
namespace {

using engine::Bounds;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Transform;
using engine::SameBits;
using engine::Vector3;
using engine::physics_detail::WorldShape;

constexpr float kStep = 0.02f;

// A contact as "<lower name>|<higher name>|<kind>".
using Pairs = std::set<std::string>;

std::string PairName(const Collider& a, const Collider& b, bool trigger) {
  const std::string& first = a.GetGameObject().Name();
  const std::string& second = b.GetGameObject().Name();
  return (first < second ? first + "|" + second : second + "|" + first) + (trigger ? "|trigger" : "|collision");
}

// Notes the contacts its object's collider is in after each step (enters and stays).
class Touches : public engine::Component {
 public:
  explicit Touches(Pairs* sink) : sink_(sink) {}
  void OnTriggerEnter(Collider& other) override { Add(other, true); }
  void OnTriggerStay(Collider& other) override { Add(other, true); }
  void OnCollisionEnter(const engine::Collision& collision) override { Add(*collision.collider, false); }
  void OnCollisionStay(const engine::Collision& collision) override { Add(*collision.collider, false); }

 private:
  void Add(const Collider& other, bool trigger) {
    if (const auto* own = GetGameObject().GetComponent<Collider>()) sink_->insert(PairName(*own, other, trigger));
  }
  Pairs* sink_;
};

class DenseColliders : public testing_support::SceneFixture {
 protected:
  DenseColliders() : world(Host().GetModule<PhysicsWorld>()) {
    // A row along x: neighbours overlap a little, so moves and field changes make and break pairs.
    a = Make<BoxCollider>("A", {0.0f, 0.0f, 0.0f});
    auto* body = a->AddComponent<Rigidbody>();
    body->useGravity = false;
    b = Make<BoxCollider>("B", {0.9f, 0.0f, 0.0f});
    c = Make<SphereCollider>("C", {1.8f, 0.0f, 0.0f});
    c->GetComponent<Collider>()->isTrigger = true;
    d = Make<CapsuleCollider>("D", {2.7f, 0.0f, 0.0f});
    holder = GameObject::Create("Holder");
    holder->GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    e = Make<BoxCollider>("E", {0.0f, 0.0f, 0.0f}, &holder->GetTransform());
    e->GetComponent<Collider>()->isTrigger = true;
    f = Make<BoxCollider>("F", {6.9f, 0.0f, 0.0f});
    auto* kinematic = f->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    kinematic->useGravity = false;
    g = Make<SphereCollider>("G", {10.0f, 0.0f, 0.0f});
    g->GetComponent<Collider>()->isTrigger = true;
    g->SetLayer(3);
  }

  template <typename Shape>
  GameObject* Make(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    object->AddComponent<Shape>();
    object->AddComponent<Touches>(&heard);
    return object;
  }

  template <typename Shape = Collider>
  Shape& Of(GameObject* object) {
    return *object->GetComponent<Shape>();
  }

  // An object with a box and then a sphere on its transform.
  GameObject* MakeShared() {
    shared = Make<BoxCollider>("S", {9.0f, 0.0f, 0.0f});
    shared->AddComponent<SphereCollider>();
    return shared;
  }

  // Destroys at the end of a frame without a physics step.
  void DestroyNow(engine::Object* object) {
    engine::Destroy(object);
    Step(1, kStep / 4.0f);
  }

  // The colliders of the test's objects, in the world or not.
  std::vector<const Collider*> AllColliders() const {
    std::vector<const Collider*> all;
    std::vector<GameObject*> objects{a, b, c, d, e, f, g, extra, shared, late};
    objects.insert(objects.end(), more.begin(), more.end());
    for (GameObject* object : objects)
      if (object)
        for (const Collider* collider : object->GetComponents<Collider>()) all.push_back(collider);
    return all;
  }

  // The first enabled body on an active object up the collider's chain, looked for afresh.
  static const Rigidbody* BodyFromScratch(const Collider& collider) {
    for (const Transform* at = &collider.GetTransform(); at; at = at->Parent())
      for (const Rigidbody* body : at->GetGameObject().GetComponents<Rigidbody>())
        if (body->IsActiveAndEnabled()) return body;
    return nullptr;
  }

  // The pairs of the contact rules between every two colliders in the world, from shapes made
  // afresh and bodies looked for afresh.
  Pairs FromScratch() {
    std::vector<const Collider*> in;
    for (const Collider* collider : AllColliders())
      if (collider->InWorld()) in.push_back(collider);
    Pairs pairs;
    for (std::size_t i = 0; i < in.size(); ++i)
      for (std::size_t j = i + 1; j < in.size(); ++j) {
        const Collider& first = *in[i];
        const Collider& second = *in[j];
        if (world.GetIgnoreLayerCollision(first.GetGameObject().Layer(), second.GetGameObject().Layer())) continue;
        const Rigidbody* bodyA = BodyFromScratch(first);
        const Rigidbody* bodyB = BodyFromScratch(second);
        if (bodyA || bodyB ? bodyA == bodyB
                           : first.GetTransform().IsChildOf(second.GetTransform()) ||
                                 second.GetTransform().IsChildOf(first.GetTransform()))
          continue;
        const bool trigger = first.isTrigger || second.isTrigger;
        if (!trigger && !(bodyA && !bodyA->isKinematic) && !(bodyB && !bodyB->isKinematic)) continue;
        WorldShape shapeA;
        WorldShape shapeB;
        first.ComputeWorldShape(shapeA);
        second.ComputeWorldShape(shapeB);
        if (engine::physics_detail::Overlaps(shapeA, shapeB)) pairs.insert(PairName(first, second, trigger));
      }
    return pairs;
  }

  // One physics step; then the pairs it reported must be those from scratch, and every
  // collider's attached body the one looked for afresh, also over a second step in which nothing
  // changed.
  void ExpectStepMatches(const std::string& what) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(what + (round == 0 ? "" : ", a step later"));
      heard.clear();
      Step(1, kStep);
      EXPECT_EQ(heard, FromScratch());
      for (const Collider* collider : AllColliders())
        EXPECT_EQ(collider->AttachedRigidbody(), BodyFromScratch(*collider)) << collider->GetGameObject().Name();
    }
  }

  PhysicsWorld& world;
  Pairs heard;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  GameObject* c = nullptr;
  GameObject* d = nullptr;
  GameObject* holder = nullptr;
  GameObject* e = nullptr;
  GameObject* f = nullptr;
  GameObject* g = nullptr;
  GameObject* extra = nullptr;
  GameObject* shared = nullptr;
  GameObject* late = nullptr;
  std::vector<GameObject*> more;  // further objects of a test
};

TEST_F(DenseColliders, PairsFollowEveryChangeAsFromScratch) {
  Transform* other = GameObject::Create("Other")->GetTransform().Root();
  other->SetPosition({2.5f, 0.0f, 0.0f});
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"first step", [] {}},
      {"body made kinematic", [&] { a->GetComponent<Rigidbody>()->isKinematic = true; }},
      {"body moving again", [&] { a->GetComponent<Rigidbody>()->isKinematic = false; }},
      {"own transform moved into a pair", [&] { f->GetTransform().SetPosition({6.8f, 0.0f, 0.0f}); }},
      {"own transform moved out", [&] { b->GetTransform().SetPosition({0.9f, 3.0f, 0.0f}); }},
      {"moved back", [&] { b->GetTransform().SetPosition({0.9f, 0.0f, 0.0f}); }},
      {"ancestor moved", [&] { holder->GetTransform().SetPosition({3.6f, 0.0f, 0.0f}); }},
      {"ancestor turned", [&] { holder->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 45.0f)); }},
      {"ancestor moved back", [&] { holder->GetTransform().SetPosition({6.0f, 0.0f, 0.0f}); }},
      {"re-parented, keeping the local pose", [&] { e->GetTransform().SetParent(other, false); }},
      {"the new parent moved", [&] { other->SetPosition({0.5f, 0.0f, 0.0f}); }},
      {"the old parent moved (no effect)", [&] { holder->GetTransform().SetPosition({20.0f, 0.0f, 0.0f}); }},
      {"box size", [&] { Of<BoxCollider>(b).size = {3.0f, 1.0f, 1.0f}; }},
      {"box centre", [&] { Of<BoxCollider>(b).center = {0.0f, 2.0f, 0.0f}; }},
      {"box centre back", [&] { Of<BoxCollider>(b).center = {}; }},
      {"sphere radius", [&] { Of<SphereCollider>(c).radius = 0.05f; }},
      {"sphere centre", [&] { Of<SphereCollider>(c).center = {-0.6f, 0.0f, 0.0f}; }},
      {"capsule height and direction", [&] {
         Of<CapsuleCollider>(d).height = 4.0f;
         Of<CapsuleCollider>(d).direction = 0;
       }},
      {"capsule radius and centre", [&] {
         Of<CapsuleCollider>(d).radius = 1.2f;
         Of<CapsuleCollider>(d).center = {0.0f, 0.0f, 0.5f};
       }},
      {"trigger flag off", [&] { Of(c).isTrigger = false; }},
      {"trigger flag on", [&] { Of(b).isTrigger = true; }},
      {"layer into an ignored one", [&] { c->SetLayer(3); }},
      {"the matrix ignores it", [&] { world.IgnoreLayerCollision(0, 3); }},
      {"the matrix no longer ignores it", [&] { world.IgnoreLayerCollision(0, 3, false); }},
      {"body added on a parent", [&] {
         auto* body = other->GetGameObject().AddComponent<Rigidbody>();
         body->useGravity = false;
       }},
      {"body disabled", [&] { other->GetGameObject().GetComponent<Rigidbody>()->SetEnabled(false); }},
      {"body destroyed", [&] { DestroyNow(a->GetComponent<Rigidbody>()); }},
      {"collider disabled (another takes its slot)", [&] { Of(b).SetEnabled(false); }},
      {"the last one moved after taking the slot", [&] { g->GetTransform().SetPosition({1.5f, 0.0f, 0.0f}); }},
      {"collider enabled again", [&] { Of(b).SetEnabled(true); }},
      {"object deactivated", [&] { c->SetActive(false); }},
      {"object active again, moved while inactive", [&] {
         c->GetTransform().SetPosition({3.3f, 0.0f, 0.0f});
         c->SetActive(true);
       }},
      {"collider destroyed", [&] { DestroyNow(&Of(d)); }},
      {"collider added", [&] {
         extra = Make<BoxCollider>("X", {1.0f, 0.0f, 0.0f});
         extra->AddComponent<Rigidbody>()->useGravity = false;
       }},
      {"size changed, read, and changed back", [&] {
         Of<BoxCollider>(extra).size = {9.0f, 9.0f, 9.0f};
         (void)Of(extra).Bounds();
         Of<BoxCollider>(extra).size = Vector3::One();
       }},
      {"a second collider on the same transform", [&] { Of<SphereCollider>(MakeShared()).radius = 2.0f; }},
      {"one of the two disabled, then the transform moved", [&] {
         Of<BoxCollider>(shared).SetEnabled(false);
         shared->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
       }},
      {"the other one destroyed, the first one back, moved again", [&] {
         DestroyNow(&Of<SphereCollider>(shared));
         Of<BoxCollider>(shared).SetEnabled(true);
         shared->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
       }},
      {"moved, read, and moved back", [&] {
         extra->GetTransform().SetPosition({30.0f, 0.0f, 0.0f});
         (void)Of(extra).Bounds();
         extra->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
       }},
      {"a field assigned through a reference", [&] {
         engine::ColliderSetting<Vector3>& size = Of<BoxCollider>(extra).size;
         size = {0.2f, 0.2f, 0.2f};
       }},
      {"a field assigned from another collider's", [&] { Of<BoxCollider>(extra).size = Of<BoxCollider>(b).size; }},
      {"a field assigned in the frame its transform moved", [&] {
         extra->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
         Of<BoxCollider>(extra).size = Vector3::One();
       }},
      {"kinematic and a field assigned in one frame", [&] {
         extra->GetComponent<Rigidbody>()->isKinematic = true;
         Of<BoxCollider>(extra).center = {-0.8f, 0.0f, 0.0f};
       }},
      {"kinematic off and on again in one frame (no change)", [&] {
         extra->GetComponent<Rigidbody>()->isKinematic = false;
         extra->GetComponent<Rigidbody>()->isKinematic = true;
       }},
      {"moving again", [&] { extra->GetComponent<Rigidbody>()->isKinematic = false; }},
      {"fields assigned while out of the world", [&] {
         Of(extra).SetEnabled(false);
         Of<BoxCollider>(extra).size = {6.0f, 1.0f, 1.0f};
         Of(extra).isTrigger = true;
       }},
      {"back in", [&] { Of(extra).SetEnabled(true); }},
      {"a collider added last", [&] {
         late = Make<SphereCollider>("Y", {20.0f, 0.0f, 0.0f});
         Of(late).isTrigger = true;
       }},
      {"one before it leaves, and it (now in that slot) grows", [&] {
         Of(extra).SetEnabled(false);
         Of<SphereCollider>(late).radius = 15.0f;
       }},
      {"its trigger flag off, in the slot it took", [&] { Of(late).isTrigger = false; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectStepMatches(what);
  }
  // Every rule took part somewhere along the way.
  EXPECT_FALSE(FromScratch().empty());
}

// The colliders of one body never pair, and the step keeps which body each collider has: the
// pairs follow the bodies as they come, go, are switched off and change under a collider, also
// when its filter stays the same (another body that moves on its own, on the same layer).
TEST_F(DenseColliders, PairsWithinABodyFollowTheBodiesAsFromScratch) {
  const auto bodyOn = [](GameObject* object) {
    auto* body = object->AddComponent<Rigidbody>();
    body->useGravity = false;
    return body;
  };
  // The bodies on objects of their own, which hear nothing (a body's object hears of its
  // colliders' contacts too).
  const auto holderAt = [](const char* name, float x) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform().SetPosition({x, 0.0f, 0.0f});
    return object;
  };
  GameObject* first = holderAt("First", 40.0f);
  GameObject* second = holderAt("Second", 40.5f);
  GameObject* p = Make<BoxCollider>("P", {40.0f, 0.0f, 0.0f}, &first->GetTransform());
  GameObject* q = Make<BoxCollider>("Q", {40.3f, 0.0f, 0.0f}, &first->GetTransform());
  GameObject* t = Make<SphereCollider>("T", {40.0f, 0.3f, 0.0f}, &first->GetTransform());
  Of(t).isTrigger = true;
  GameObject* r = Make<BoxCollider>("R", {40.5f, 0.0f, 0.0f}, &second->GetTransform());
  GameObject* unrelated = GameObject::Create("Unrelated");
  more = {p, q, t, r};
  bodyOn(first);
  bodyOn(second);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"two bodies side by side", [] {}},
      {"moved under the other body", [&] { q->GetTransform().SetParent(&second->GetTransform(), false); }},
      {"the bodies change: its body is the other one, its filter the same", [&] { bodyOn(unrelated); }},
      {"the trigger under the other body too, the bodies changing", [&] {
         t->GetTransform().SetParent(&second->GetTransform(), false);
         DestroyNow(unrelated->GetComponent<Rigidbody>());
       }},
      {"its body disabled", [&] { second->GetComponent<Rigidbody>()->SetEnabled(false); }},
      {"enabled again", [&] { second->GetComponent<Rigidbody>()->SetEnabled(true); }},
      {"the first body removed", [&] { DestroyNow(first->GetComponent<Rigidbody>()); }},
      {"a body added on a collider of the other", [&] { bodyOn(q); }},
      {"back under the first object, which has a body again", [&] {
         DestroyNow(q->GetComponent<Rigidbody>());
         q->GetTransform().SetParent(&first->GetTransform(), false);
         t->GetTransform().SetParent(&first->GetTransform(), false);
         bodyOn(first);
       }},
      {"a collider of the body leaves, another takes its slot", [&] { Of(p).SetEnabled(false); }},
      {"back", [&] { Of(p).SetEnabled(true); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectStepMatches(what);
  }
  EXPECT_FALSE(FromScratch().empty());
}

// A collider's body is kept on it and with its filter until something up its chain changes: a
// body that comes or goes (added, enabled, disabled, destroyed, its object (de)activated) on its
// object or an ancestor, or a new parent of either. Only the colliders under such a change are
// looked at again; the pairs and every collider's body (in the world or not, a wheel's too) must
// be those looked for afresh, also when several changes fall in one step.
TEST_F(DenseColliders, BodiesFollowEveryChangeUpTheChainAsFromScratch) {
  const auto bodyOn = [](GameObject* object) {
    auto* body = object->AddComponent<Rigidbody>();
    body->useGravity = false;
    return body;
  };
  const auto holderAt = [](const char* name, float x, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition({x, 0.0f, 0.0f});
    return object;
  };
  // A car whose chassis holds a box with a sphere below it, a box on the car itself and a wheel;
  // beside it a solid box on a body of its own, a holder with a trigger and a solid box without a
  // body (its pairs tell whether the body of the other side moves on its own), all overlapping.
  GameObject* car = holderAt("Car", 50.0f);
  GameObject* chassis = holderAt("Chassis", 50.0f, &car->GetTransform());
  GameObject* p = Make<BoxCollider>("P", {50.0f, 0.0f, 0.0f}, &chassis->GetTransform());
  GameObject* s = Make<SphereCollider>("S", {50.5f, 0.0f, 0.0f}, &p->GetTransform());
  GameObject* q = Make<BoxCollider>("Q", {50.4f, 0.3f, 0.0f}, &car->GetTransform());
  GameObject* w = GameObject::Create("W", &chassis->GetTransform());
  w->AddComponent<engine::WheelCollider>();
  GameObject* o = Make<BoxCollider>("O", {50.7f, 0.0f, 0.0f});
  Rigidbody* own = bodyOn(o);
  GameObject* stray = holderAt("Stray", 50.2f);
  GameObject* t = Make<SphereCollider>("T", {50.2f, 0.2f, 0.0f}, &stray->GetTransform());
  Of(t).isTrigger = true;
  GameObject* n = Make<BoxCollider>("N", {50.2f, -0.3f, 0.0f});
  more = {p, s, q, w, o, t, n};
  Rigidbody* second = nullptr;
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"no bodies on the car", [] {}},
      {"a body on the car", [&] { bodyOn(car); }},
      {"a body lower down, on the chassis", [&] { bodyOn(chassis); }},
      {"the chassis moved out from under the car, keeping its pose",
       [&] { chassis->GetTransform().SetParent(&stray->GetTransform(), true); }},
      {"the chassis's body disabled", [&] { chassis->GetComponent<Rigidbody>()->SetEnabled(false); }},
      {"a body on the holder, which then goes under the car", [&] {
         bodyOn(stray);
         stray->GetTransform().SetParent(&car->GetTransform(), true);
       }},
      {"the chassis's body enabled again, and a second one on it", [&] {
         chassis->GetComponent<Rigidbody>()->SetEnabled(true);
         second = bodyOn(chassis);
       }},
      {"the first of the chassis's bodies destroyed: the second one holds",
       [&] { DestroyNow(chassis->GetComponents<Rigidbody>().front()); }},
      {"the second one made kinematic as a body comes elsewhere", [&] {
         second->isKinematic = true;
         bodyOn(s);
       }},
      // The bodies are kept in the order of their ids: one that goes before it shifts the place of
      // a body whose flag changed.
      {"the second one moving again as the other body, older, is disabled", [&] {
         second->isKinematic = false;
         own->SetEnabled(false);
       }},
      {"the other body enabled again, kinematic, as one goes", [&] {
         own->SetEnabled(true);
         own->isKinematic = true;
         DestroyNow(s->GetComponent<Rigidbody>());
       }},
      {"the car deactivated", [&] { car->SetActive(false); }},
      {"the car's body destroyed while it is inactive", [&] { DestroyNow(car->GetComponent<Rigidbody>()); }},
      {"the car active again", [&] { car->SetActive(true); }},
      {"the chassis deactivated and active again in one frame", [&] {
         chassis->SetActive(false);
         chassis->SetActive(true);
       }},
      {"a collider on its own under the other body", [&] { p->GetTransform().SetParent(&o->GetTransform(), true); }},
      {"a collider out of the world moved under the other body", [&] {
         Of(q).SetEnabled(false);
         q->GetTransform().SetParent(&o->GetTransform(), true);
       }},
      {"back in", [&] { Of(q).SetEnabled(true); }},
      {"a new object made under the car, the sphere moved under it", [&] {
         GameObject* mount = GameObject::Create("Mount", &car->GetTransform());
         s->GetTransform().SetParent(&mount->GetTransform(), true);
       }},
      {"the car a child of the other body's object", [&] { car->GetTransform().SetParent(&o->GetTransform(), true); }},
      {"the other body disabled and enabled again in one frame", [&] {
         own->SetEnabled(false);
         own->SetEnabled(true);
       }},
      {"the other body's object destroyed with all below it", [&] {
         DestroyNow(o);
         more = {n};
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ExpectStepMatches(what);
  }
}

// Between steps, a collider's box follows its transform at once, whatever the step kept.
TEST_F(DenseColliders, BoundsBetweenStepsFollowTheTransform) {
  Step(1, kStep);
  holder->GetTransform().SetPosition({-20.0f, 1.0f, 0.0f});
  WorldShape fresh;
  Of(e).ComputeWorldShape(fresh);
  EXPECT_EQ(Of(e).Bounds().center, fresh.bounds.center);
  EXPECT_EQ(Of(e).Bounds().center, (Vector3{-26.0f, 1.0f, 0.0f}));
  const auto hits = world.OverlapSphere({-26.0f, 1.0f, 0.0f}, 0.1f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], &Of(e));
}

// A wheel's ground is looked for among the boxes the step kept: a ground box that moves away
// between steps leaves the wheel in the air.
TEST_F(DenseColliders, WheelGroundFollowsAMovedGround) {
  GameObject* ground = GameObject::Create("Ground");
  ground->GetTransform().SetPosition({40.0f, -0.8f, 0.0f});
  ground->AddComponent<BoxCollider>()->size = {4.0f, 1.0f, 4.0f};
  GameObject* wheelObject = GameObject::Create("Wheel");
  wheelObject->GetTransform().SetPosition({40.0f, 0.2f, 0.0f});
  auto* wheel = wheelObject->AddComponent<engine::WheelCollider>();
  wheel->radius = 0.3f;
  Step(1, kStep);
  EXPECT_TRUE(wheel->IsGrounded());
  ground->GetTransform().SetPosition({40.0f, -0.8f, 10.0f});
  Step(1, kStep);
  EXPECT_FALSE(wheel->IsGrounded());
  ground->GetTransform().SetPosition({40.0f, -0.8f, 0.0f});
  Step(1, kStep);
  EXPECT_TRUE(wheel->IsGrounded());
}


// Boxes on children with an identity local pose may have their shapes made from the parent's
// world values, standing for the children's, which are then left stale. Two copies of one rig
// take the same changes (to the parent, its ancestors, the children's local poses and parents,
// the boxes' fields); after each, every box's shape as the step took it in the first rig, whose
// transforms nothing else reads, must be bit for bit the one made afresh from its twin's own
// transform, also over a step in which nothing changed.
class CarriedBoxes : public testing_support::SceneFixture {
 protected:
  struct Rig {
    GameObject* road = nullptr;
    GameObject* body = nullptr;
    GameObject* other = nullptr;
    std::vector<GameObject*> children;
    std::vector<BoxCollider*> boxes;
  };

  CarriedBoxes() : world(Host().GetModule<PhysicsWorld>()) {
    for (Rig* rig : {&taken, &twin}) {
      rig->road = GameObject::Create("Road");
      rig->body = GameObject::Create("Body", &rig->road->GetTransform());
      rig->body->GetTransform().SetLocalPosition({1.0f, 0.5f, 2.0f});
      rig->other = GameObject::Create("Other");
      rig->other->GetTransform().SetPosition({-4.0f, 0.0f, 1.0f});
      // A -0 in a centre keeps the sign of a zero coordinate of the parent's to the shape.
      const Vector3 centres[] = {{0.0f, 0.5f, 0.0f}, {-0.0f, -0.25f, -1.5f}, {0.3f, 0.0f, 2.0f}};
      for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("Box" + std::to_string(i), &rig->body->GetTransform());
        child->GetTransform().SetLocalPosition(Vector3::Zero());
        auto* box = child->AddComponent<BoxCollider>();
        box->center = centres[i];
        box->size = {1.0f + static_cast<float>(i), 0.5f, 2.0f};
        rig->children.push_back(child);
        rig->boxes.push_back(box);
      }
    }
  }

  void ExpectTakenAsFresh(const std::string& what) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(what + (round == 0 ? "" : ", a step later"));
      Step(1, kStep);
      for (std::size_t k = 0; k < taken.boxes.size(); ++k) {
        const WorldShape* shape = world.StepShape(*taken.boxes[k]);
        ASSERT_EQ(shape != nullptr, taken.boxes[k]->InWorld()) << k;
        if (!shape) continue;
        WorldShape fresh;
        twin.boxes[k]->ComputeWorldShape(fresh);
        EXPECT_TRUE(physics_test::SameShape(*shape, fresh)) << "box " << k;
      }
    }
  }

  PhysicsWorld& world;
  Rig taken;
  Rig twin;
};

TEST_F(CarriedBoxes, ShapesFollowEveryChangeAsFromTheirOwnTransforms) {
  const auto body = [](Rig& rig) -> Transform& { return rig.body->GetTransform(); };
  const auto child = [](Rig& rig, int k) -> Transform& { return rig.children[static_cast<std::size_t>(k)]->GetTransform(); };
  const std::pair<const char*, std::function<void(Rig&)>> changes[] = {
      {"first step", [](Rig&) {}},
      {"body moved", [&](Rig& rig) { body(rig).SetLocalPosition({1.5f, 0.5f, 2.25f}); }},
      {"body turned", [&](Rig& rig) { body(rig).SetLocalRotation(Quaternion::Euler(10.0f, 35.0f, 5.0f)); }},
      {"body scaled", [&](Rig& rig) { body(rig).SetLocalScale({1.5f, 0.75f, 1.25f}); }},
      {"ancestor moved", [](Rig& rig) { rig.road->GetTransform().SetPosition({0.0f, 0.0f, 30.0f}); }},
      {"ancestor turned", [](Rig& rig) { rig.road->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); }},
      {"a child's local position", [&](Rig& rig) { child(rig, 1).SetLocalPosition({0.25f, 0.0f, 0.0f}); }},
      {"the body moved, that child back at zero",
       [&](Rig& rig) {
         body(rig).SetLocalPosition({1.0f, 0.5f, 2.0f});
         child(rig, 1).SetLocalPosition(Vector3::Zero());
       }},
      {"a child's local rotation", [&](Rig& rig) { child(rig, 2).SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f)); }},
      {"back to none", [&](Rig& rig) { child(rig, 2).SetLocalRotation(Quaternion::Identity()); }},
      {"a child's local scale", [&](Rig& rig) { child(rig, 0).SetLocalScale({2.0f, 1.0f, 1.0f}); }},
      {"back to one", [&](Rig& rig) { child(rig, 0).SetLocalScale(Vector3::One()); }},
      {"a box's size and centre",
       [](Rig& rig) {
         rig.boxes[0]->size = {3.0f, 1.0f, 0.5f};
         rig.boxes[0]->center = {0.0f, 1.0f, -1.0f};
       }},
      {"a child re-parented, keeping its local pose", [&](Rig& rig) { child(rig, 1).SetParent(&rig.other->GetTransform(), false); }},
      {"its new parent moved", [](Rig& rig) { rig.other->GetTransform().SetPosition({-4.0f, 2.0f, 1.0f}); }},
      {"its old parent moved", [&](Rig& rig) { body(rig).SetLocalPosition({2.0f, 0.5f, 2.0f}); }},
      // The old parent's boxes sit in the slots before and after the new parent's: each parent's
      // own values decide whether it carries them.
      {"its new parent at a -0 coordinate, the old one moved",
       [&](Rig& rig) {
         rig.other->GetTransform().SetPosition({-0.0f, 2.0f, 1.0f});
         body(rig).SetLocalPosition({2.0f, 0.5f, 2.5f});
       }},
      {"a box's bounds read, then the body moved",
       [&](Rig& rig) {
         (void)rig.boxes[2]->Bounds();
         body(rig).SetLocalPosition({2.0f, 0.5f, 3.0f});
       }},
      // A query making a box's kept shape again brings its transform up to date but leaves the
      // step's shape alone: the step goes by the transform's reports and the settings' notices.
      {"the boxes' kept shapes made by a query, nothing else",
       [&](Rig& rig) { (void)world.OverlapBox(body(rig).Position(), {10.0f, 10.0f, 10.0f}); }},
      {"a query, then the body turned",
       [&](Rig& rig) {
         (void)world.OverlapBox(body(rig).Position(), {10.0f, 10.0f, 10.0f});
         body(rig).SetLocalRotation(Quaternion::Euler(0.0f, 20.0f, 0.0f));
       }},
      {"a box's kept shape made, then its size",
       [](Rig& rig) {
         (void)rig.boxes[1]->WorldShape();
         rig.boxes[1]->size = {1.5f, 0.75f, 2.5f};
       }},
      {"a box's size, then its kept shape made", [](Rig& rig) {
         rig.boxes[2]->size = {0.5f, 1.5f, 1.0f};
         (void)rig.boxes[2]->WorldShape();
       }},
      {"a box disabled (another takes its slot), the body moved",
       [&](Rig& rig) {
         rig.boxes[0]->SetEnabled(false);
         body(rig).SetLocalPosition({2.0f, 0.5f, 3.5f});
       }},
      {"enabled again", [](Rig& rig) { rig.boxes[0]->SetEnabled(true); }},
      {"the body a root at a -0 coordinate, unturned",
       [&](Rig& rig) {
         child(rig, 1).SetParent(&body(rig), false);
         body(rig).SetParent(nullptr, false);
         body(rig).SetLocalRotation(Quaternion::Identity());
         body(rig).SetLocalScale(Vector3::One());
         body(rig).SetLocalPosition({-0.0f, 0.5f, 2.0f});
       }},
      {"the body at zero", [&](Rig& rig) { body(rig).SetLocalPosition({0.0f, 0.5f, 2.0f}); }},
      {"the body's rotation with a -0", [&](Rig& rig) { body(rig).SetLocalRotation({-0.0f, 0.0f, 0.0f, 1.0f}); }},
      {"the body turned with a -0 in its rotation",
       [&](Rig& rig) { body(rig).SetLocalRotation({-0.0f, 0.38268343f, 0.0f, 0.9238795f}); }},
      {"the body back under the road", [&](Rig& rig) { body(rig).SetParent(&rig.road->GetTransform(), true); }},
  };
  for (const auto& [what, change] : changes) {
    change(taken);
    change(twin);
    ExpectTakenAsFresh(what);
  }
}


// The colliders touching its object's trigger after each step.
class Gate : public engine::Component {
 public:
  explicit Gate(std::set<const Collider*>* sink) : sink_(sink) {}
  void OnTriggerEnter(Collider& other) override { sink_->insert(&other); }
  void OnTriggerStay(Collider& other) override { sink_->insert(&other); }

 private:
  std::set<const Collider*>* sink_;
};

// A carried box made while it follows its parent has its world box (the one the pairs are found
// by) made with its shape: the boxes touching a trigger gate as the body moves and turns through
// it are, in both rigs, those whose shapes made afresh from the twin's transforms touch it.
TEST_F(CarriedBoxes, ContactsFollowTheParentAsFromFreshShapes) {
  GameObject* gate = GameObject::Create("Gate");
  gate->GetTransform().SetPosition({10.0f, 0.75f, 2.0f});
  auto* gateBox = gate->AddComponent<BoxCollider>();
  gateBox->isTrigger = true;
  gateBox->size = {1.0f, 2.0f, 1.0f};
  std::set<const Collider*> heard;
  gate->AddComponent<Gate>(&heard);
  WorldShape gateShape;
  const struct {
    Vector3 position;
    float turn;
  } poses[] = {{{1.0f, 0.5f, 2.0f}, 0.0f},   {{8.6f, 0.5f, 2.0f}, 0.0f},  {{9.2f, 0.5f, 2.0f}, 0.0f},
               {{9.2f, 0.5f, 0.5f}, 0.0f},   {{9.8f, 0.5f, 3.4f}, 0.0f},  {{9.8f, 0.5f, 3.4f}, 40.0f},
               {{10.0f, 0.5f, -0.5f}, 90.0f}, {{11.4f, 0.5f, 2.0f}, 15.0f}, {{30.0f, 0.5f, 2.0f}, 15.0f}};
  int touching = 0;
  for (const auto& pose : poses) {
    SCOPED_TRACE(testing::Message() << "body at " << pose.position.x << ", " << pose.position.z << " turned "
                                    << pose.turn);
    for (Rig* rig : {&taken, &twin}) {
      rig->body->GetTransform().SetLocalPosition(pose.position);
      rig->body->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, pose.turn, 0.0f));
    }
    heard.clear();
    Step(1, kStep);
    gateBox->ComputeWorldShape(gateShape);
    std::set<const Collider*> expected;
    for (std::size_t k = 0; k < twin.boxes.size(); ++k) {
      WorldShape fresh;
      twin.boxes[k]->ComputeWorldShape(fresh);
      if (!engine::physics_detail::Overlaps(fresh, gateShape)) continue;
      expected.insert(taken.boxes[k]);
      expected.insert(twin.boxes[k]);
    }
    EXPECT_EQ(heard, expected);
    if (!expected.empty()) ++touching;
  }
  // Not all in or all out: the poses take boxes into the gate and out again.
  EXPECT_GT(touching, 2);
  EXPECT_LT(touching, static_cast<int>(std::size(poses)));
}

// The boxes' shapes are kept in an array that grows past its room with a crowded scene: the
// shapes taken before are read from their new place.
TEST_F(CarriedBoxes, ShapesHoldWhenTheBoxesOutgrowTheirRoom) {
  ExpectTakenAsFresh("before");
  for (int i = 0; i < 1200; ++i) {
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->GetTransform().SetPosition({static_cast<float>(i) * 3.0f, -50.0f, 0.0f});
    crowd->AddComponent<BoxCollider>();
  }
  ExpectTakenAsFresh("once the crowd is in");
}

// The step looks again only at the slots whose transform reported a move or that were touched,
// and at the carried boxes whose parent's world values changed; the others keep what they had,
// through slots taken over and watches of transforms that went and came. Two copies of a car take
// the same long run of changes, some between frames and some from a hook in the middle of the
// step (after the shapes were taken: they show at the next one): moves, turns and re-parenting of
// the car, its body and the boxes the body carries, colliders switched off and on (slots taken
// over by others), objects destroyed and made again (their transforms' watch slots reused),
// colliders added and removed. After every step, each collider's shape as the step took it in the
// first car, whose transforms nothing else reads, and in the twin must be bit for bit the one made
// afresh from the twin's own transform, and the contacts of each car with its gate the same.
class KeptShapes : public testing_support::SceneFixture {
 protected:
  struct Car {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* hub = nullptr;  // a sphere and a box on one transform
    GameObject* other = nullptr;
    std::vector<GameObject*> boxes;  // carried by the body while their pose is the identity
    std::function<void()> pending;   // run by the hook during the next step
    std::string prefix;  // of its objects' names
    std::set<std::string> contacts;
  };

  // Runs its car's pending change the first time it hears of a contact in a step, and notes the
  // contacts of its object's trigger with the car's colliders.
  class Hook : public engine::Component {
   public:
    explicit Hook(Car* car) : car_(car) {}
    void OnTriggerStay(Collider& other) override { Hear(other); }
    void OnTriggerEnter(Collider& other) override { Hear(other); }

   private:
    void Hear(Collider& other) {
      const std::string& name = other.GetGameObject().Name();
      if (name.starts_with(car_->prefix)) car_->contacts.insert(name.substr(car_->prefix.size()));
      if (car_->pending) std::exchange(car_->pending, nullptr)();
    }
    Car* car_;
  };

  KeptShapes() : world(Host().GetModule<PhysicsWorld>()) {
    taken.prefix = "Taken ";
    twin.prefix = "Twin ";
    for (Car* car : {&taken, &twin}) {
      car->root = GameObject::Create(car->prefix + "Car");
      car->root->AddComponent<Rigidbody>()->isKinematic = true;
      car->body = GameObject::Create("Body", &car->root->GetTransform());
      car->body->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.25f});
      for (int k = 0; k < 4; ++k) car->boxes.push_back(MakeBox(*car, k));
      car->hub = GameObject::Create(car->prefix + "Hub", &car->root->GetTransform());
      car->hub->GetTransform().SetLocalPosition({1.0f, 0.0f, -0.5f});
      car->hub->AddComponent<SphereCollider>()->radius = 0.4f;
      car->hub->AddComponent<BoxCollider>()->isTrigger = true;
      car->other = GameObject::Create("Other");
      car->other->GetTransform().SetPosition({-2.0f, 0.0f, 1.0f});
      GameObject* gate = GameObject::Create("Gate");
      auto* trigger = gate->AddComponent<BoxCollider>();
      trigger->isTrigger = true;
      trigger->size = {4.0f, 3.0f, 6.0f};
      gate->AddComponent<Hook>(car);
    }
  }

  GameObject* MakeBox(Car& car, int k) {
    GameObject* object = GameObject::Create(car.prefix + "Box" + std::to_string(k), &car.body->GetTransform());
    object->GetTransform().SetLocalPosition(Vector3::Zero());
    auto* box = object->AddComponent<BoxCollider>();
    box->center = {0.25f * static_cast<float>(k), 0.0f, -0.5f};
    box->size = {0.5f + 0.25f * static_cast<float>(k), 0.5f, 1.0f};
    box->isTrigger = k % 2 == 0;
    return object;
  }

  std::vector<Collider*> CollidersOf(const Car& car) const {
    std::vector<Collider*> all;
    for (GameObject* object : car.boxes)
      if (object)
        for (Collider* collider : object->GetComponents<Collider>()) all.push_back(collider);
    for (Collider* collider : car.hub->GetComponents<Collider>()) all.push_back(collider);
    return all;
  }

  void ExpectTakenAsFresh(const std::string& what) {
    const std::vector<Collider*> mine = CollidersOf(taken);
    const std::vector<Collider*> its = CollidersOf(twin);
    ASSERT_EQ(mine.size(), its.size()) << what;
    for (std::size_t k = 0; k < mine.size(); ++k) {
      const WorldShape* shape = world.StepShape(*mine[k]);
      ASSERT_EQ(shape != nullptr, mine[k]->InWorld()) << what << ", collider " << k;
      if (!shape) continue;
      WorldShape fresh;
      its[k]->ComputeWorldShape(fresh);
      EXPECT_TRUE(physics_test::SameShape(*shape, fresh)) << what << ", collider " << k;
      // The twin's shape as the step took it too (its transforms are read, so its boxes go the
      // other ways).
      const WorldShape* itsShape = world.StepShape(*its[k]);
      ASSERT_NE(itsShape, nullptr) << what << ", collider " << k;
      EXPECT_TRUE(physics_test::SameShape(*itsShape, fresh)) << what << ", the twin's collider " << k;
    }
    EXPECT_EQ(taken.contacts, twin.contacts) << what;
  }

  using Change = std::function<void(Car&)>;

  // One of the changes the tests make to both cars, its values drawn once; `name` says which.
  Change DrawChange(std::mt19937& random, std::string& name) {
    const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    // The change's values are drawn once, for both cars.
    const int what = pick(13);
    const int k = pick(4);
    const float x = static_cast<float>(pick(9) - 4) * 0.25f;
    const float turn = static_cast<float>(pick(8)) * 45.0f;
    const auto box = [k](Car& car) { return car.boxes[static_cast<std::size_t>(k)]; };
    Change change;
    switch (what) {
      case 0:
        name = "car moved";
        change = [x](Car& car) { car.root->GetTransform().SetPosition({x, 0.0f, x * 2.0f}); };
        break;
      case 1:
        name = "car moved and turned";
        change = [x, turn](Car& car) {
          car.root->GetTransform().SetPositionAndRotation({x, 0.0f, 1.0f}, Quaternion::Euler(0.0f, turn, 0.0f));
        };
        break;
      case 2:
        name = "body moved";
        change = [x](Car& car) { car.body->GetTransform().SetLocalPosition({x, 0.5f, 0.25f}); };
        break;
      case 3:
        name = "body turned with a -0 or scaled";
        change = [x](Car& car) {
          if (x < 0.0f)
            car.body->GetTransform().SetLocalRotation({-0.0f, 0.38268343f, 0.0f, 0.9238795f});
          else
            car.body->GetTransform().SetLocalScale({1.0f + x, 1.0f, 1.0f});
        };
        break;
      case 4:
        name = "a box's local position, off zero or back";
        change = [box, x](Car& car) {
          if (box(car)) box(car)->GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
        };
        break;
      case 5:
        name = "a box re-parented to the other transform or back";
        change = [box](Car& car) {
          if (GameObject* object = box(car)) {
            Transform& at = object->GetTransform();
            at.SetParent(at.Parent() == &car.body->GetTransform() ? &car.other->GetTransform() : &car.body->GetTransform(),
                         false);
          }
        };
        break;
      case 6:
        name = "the other transform moved";
        change = [x](Car& car) { car.other->GetTransform().SetPosition({x, 1.0f, 1.0f}); };
        break;
      case 7:
        name = "a box switched off or on";
        change = [box](Car& car) {
          if (GameObject* object = box(car)) {
            Collider* collider = object->GetComponent<Collider>();
            collider->SetEnabled(!collider->Enabled());
          }
        };
        break;
      case 8:
        name = "a box's object destroyed, or made again";
        change = [box, k, this](Car& car) {
          GameObject*& object = car.boxes[static_cast<std::size_t>(k)];
          if (box(car)) {
            engine::Destroy(object);
            object = nullptr;
          } else {
            object = MakeBox(car, k);
          }
        };
        break;
      case 9:
        name = "a second collider added on a box's transform, or removed";
        change = [box](Car& car) {
          if (GameObject* object = box(car)) {
            const std::vector<Collider*> on = object->GetComponents<Collider>();
            if (on.size() > 1)
              engine::Destroy(on.back());
            else
              object->AddComponent<SphereCollider>()->radius = 0.3f;
          }
        };
        break;
      case 10:
        name = "the hub's sphere switched off or on, the hub moved";
        change = [x](Car& car) {
          Collider* sphere = car.hub->GetComponent<SphereCollider>();
          sphere->SetEnabled(!sphere->Enabled());
          car.hub->GetTransform().SetLocalPosition({1.0f, x, -0.5f});
        };
        break;
      case 11:
        name = "a box's size";
        change = [box, x](Car& car) {
          if (box(car)) box(car)->GetComponent<BoxCollider>()->size = {1.0f + x, 0.5f, 1.0f};
        };
        break;
      default:
        name = "nothing";
        change = [](Car&) {};
        break;
    }
    return change;
  }

  PhysicsWorld& world;
  Car taken;
  Car twin;
};

TEST_F(KeptShapes, ShapesFollowARunOfChangesAsFromTheirOwnTransforms) {
  std::mt19937 random(7);
  const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  int changesHeard = 0;
  for (int step = 0; step < 400; ++step) {
    std::string name;
    const Change change = DrawChange(random, name);
    const bool inTheStep = pick(3) == 0;
    for (Car* car : {&taken, &twin}) {
      car->contacts.clear();
      if (inTheStep)
        car->pending = [change, car] { change(*car); };
      else
        change(*car);
    }
    Step(1, kStep);
    // A change made by the hook, after the shapes were taken, shows in the next step.
    if (inTheStep) {
      if (!taken.pending) ++changesHeard;
      taken.contacts.clear();
      twin.contacts.clear();
      Step(1, kStep);
    }
    ExpectTakenAsFresh("step " + std::to_string(step) + ": " + name + (inTheStep ? " (in the step)" : ""));
    if (HasFailure()) return;
  }
  // Many of the changes came in the middle of a step.
  EXPECT_GT(changesHeard, 50);
}


// A box's Bounds() is answered from the box the step made while nothing it was made from changed
// since, and from its own transform otherwise: after every change, made between steps or not,
// each collider's bounds must be bit for bit those made afresh from the twin's transforms.
TEST_F(KeptShapes, BoundsBetweenStepsAreThoseOfTheirOwnTransforms) {
  std::mt19937 random(11);
  int fromTheStep = 0;
  for (int round = 0; round < 400; ++round) {
    std::string name;
    const Change change = DrawChange(random, name);
    for (Car* car : {&taken, &twin}) change(*car);
    const bool stepped = random() % 2 == 0;
    if (stepped) Step(1, kStep);
    const std::vector<Collider*> mine = CollidersOf(taken);
    const std::vector<Collider*> its = CollidersOf(twin);
    ASSERT_EQ(mine.size(), its.size());
    for (std::size_t k = 0; k < mine.size(); ++k) {
      if (world.CurrentStepBox(*mine[k])) ++fromTheStep;
      const Bounds bounds = mine[k]->Bounds();
      WorldShape fresh;
      its[k]->ComputeWorldShape(fresh);
      EXPECT_TRUE(SameBits(bounds.center, fresh.bounds.center) && SameBits(bounds.extents, fresh.bounds.extents))
          << "round " << round << ": " << name << (stepped ? " then a step" : "") << ", collider " << k;
    }
    if (HasFailure()) return;
  }
  // Both ways were taken often.
  EXPECT_GT(fromTheStep, 200);
}

}  // namespace
