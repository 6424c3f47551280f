#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "contact_recorder.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::StepMover;
using Lines = std::vector<std::string>;

constexpr float kStep = 0.02f;

class PhysicsContacts : public testing_support::SceneFixture {
 protected:
  // One frame of one physics step.
  void PhysicsStep(int steps = 1) { Step(steps, kStep); }

  // Takes the lines heard since the last call.
  Lines Heard() {
    Lines taken;
    taken.swap(heard);
    return taken;
  }

  GameObject* Box(const std::string& name, Vector3 position, bool trigger, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<BoxCollider>()->isTrigger = trigger;
    object->AddComponent<ContactRecorder>(&heard);
    return object;
  }

  // A still trigger gate at the origin and a solid car 3 m behind it driving 0.5 m per step:
  // the unit boxes touch from the 4th step (z = -1) to the 8th (z = 1) and part on the 9th.
  void GateAndCar(int gateLayer = 0, int carLayer = 0) {
    gate = Box("Gate", Vector3::Zero(), true, gateLayer);
    car = Box("Car", {0.0f, 0.0f, -3.0f}, false, carLayer);
    car->AddComponent<StepMover>(Vector3{0.0f, 0.0f, 0.5f}, nullptr);
  }

  Lines heard;
  GameObject* gate = nullptr;
  GameObject* car = nullptr;
};

// Hears only the stays, through an override its type inherits.
class StayListener : public engine::Component {
 public:
  explicit StayListener(Lines* sink) : sink_(sink) {}
  void OnTriggerStay(engine::Collider& other) override {
    sink_->push_back(GetGameObject().Name() + " stay " + other.GetGameObject().Name());
  }

 private:
  Lines* sink_;
};
class InheritedStayListener : public StayListener {
 public:
  using StayListener::StayListener;
};

const Lines kEnter{"Gate TriggerEnter Car", "Car TriggerEnter Gate"};
const Lines kStay{"Gate TriggerStay Car", "Car TriggerStay Gate"};
const Lines kExit{"Gate TriggerExit Car", "Car TriggerExit Gate"};

TEST_F(PhysicsContacts, TriggerEntersStaysAndExitsForBothSides) {
  GateAndCar();
  PhysicsStep(3);
  EXPECT_TRUE(Heard().empty());
  PhysicsStep();  // z = -1: the faces touch
  EXPECT_EQ(Heard(), kEnter);
  for (int step = 5; step <= 8; ++step) {
    PhysicsStep();
    EXPECT_EQ(Heard(), kStay) << "step " << step;
  }
  PhysicsStep();  // z = 1.5
  EXPECT_EQ(Heard(), kExit);
  PhysicsStep(3);
  EXPECT_TRUE(Heard().empty());
}

// Contacts go only to components whose type has the hook, an inherited override included.
TEST_F(PhysicsContacts, AHookInheritedFromABaseClassIsHeard) {
  GateAndCar();
  Lines stays;
  gate->AddComponent<InheritedStayListener>(&stays);
  PhysicsStep(5);  // entered on the 4th step, staying on the 5th
  EXPECT_EQ(stays, Lines{"Gate stay Car"});
  EXPECT_NE(engine::detail::HookMaskOf<InheritedStayListener>() & engine::detail::kHookTriggerStay, 0u);
  EXPECT_EQ(engine::detail::HookMaskOf<InheritedStayListener>() & engine::detail::kHookTriggerEnter, 0u);
}

TEST_F(PhysicsContacts, AListenerAddedWhileTouchingHearsTheNextStay) {
  GameObject* post = GameObject::Create("Post");
  post->AddComponent<BoxCollider>()->isTrigger = true;
  Box("Car", Vector3::Zero(), false);
  PhysicsStep(2);
  EXPECT_EQ(Heard(), (Lines{"Car TriggerEnter Post", "Car TriggerStay Post"}));
  auto* listener = post->AddComponent<StayListener>(&heard);
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Post stay Car", "Car TriggerStay Post"}));
  engine::DestroyImmediate(listener);
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Car TriggerStay Post"}));
  post->AddComponent<InheritedStayListener>(&heard);
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Post stay Car", "Car TriggerStay Post"}));
}

TEST_F(PhysicsContacts, EventsArriveAfterEveryFixedUpdateOfTheStep) {
  gate = Box("Gate", Vector3::Zero(), true);
  car = Box("Car", {0.0f, 0.0f, -1.5f}, false);
  car->AddComponent<StepMover>(Vector3{0.0f, 0.0f, 0.5f}, &heard);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<StepMover>(Vector3::Zero(), &heard);
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Car FixedUpdate", "Other FixedUpdate", "Gate TriggerEnter Car", "Car TriggerEnter Gate"}));
}

TEST_F(PhysicsContacts, IgnoredLayersHearNothing) {
  GateAndCar(8, 9);
  engine::Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 9));
  PhysicsStep(12);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(PhysicsContacts, IgnoringTouchingLayersExitsThemAtTheNextStep) {
  GateAndCar(8, 9);
  PhysicsStep(5);
  Heard();
  engine::Physics::IgnoreLayerCollision(8, 9, true);
  PhysicsStep();
  EXPECT_EQ(Heard(), kExit);
  PhysicsStep();
  EXPECT_TRUE(Heard().empty());
  engine::Physics::IgnoreLayerCollision(8, 9, false);
  PhysicsStep();  // z = 0.5: still inside, so it enters again
  EXPECT_EQ(Heard(), kEnter);
}

TEST_F(PhysicsContacts, IgnoredPairHearsNothingWhileOthersStillDo) {
  GateAndCar();
  GameObject* second = Box("Second", {0.0f, 0.0f, -3.0f}, false);
  second->AddComponent<StepMover>(Vector3{0.0f, 0.0f, 0.5f}, nullptr);
  engine::Physics::IgnoreCollision(*gate->GetComponent<BoxCollider>(), *car->GetComponent<BoxCollider>());
  PhysicsStep(4);
  // Car and Second overlap each other too, but two solid colliders without a body report nothing.
  EXPECT_EQ(Heard(), (Lines{"Gate TriggerEnter Second", "Second TriggerEnter Gate"}));
}

TEST_F(PhysicsContacts, SwitchedOffColliderExitsAtOnceOnBothSides) {
  GateAndCar();
  PhysicsStep(5);
  Heard();
  car->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Heard(), kExit);  // from OnDisable, before any further step
  PhysicsStep();
  EXPECT_TRUE(Heard().empty());
  car->GetComponent<BoxCollider>()->SetEnabled(true);
  PhysicsStep();
  EXPECT_EQ(Heard(), kEnter);
}

// Records, for each exit it hears, whether the other collider is still in the world.
class ExitWitness : public engine::Component {
 public:
  explicit ExitWitness(std::vector<bool>* sink) : sink_(sink) {}
  void OnTriggerExit(engine::Collider& other) override { sink_->push_back(other.InWorld()); }

 private:
  std::vector<bool>* sink_;
};

TEST_F(PhysicsContacts, AnExitTellsAColliderThatMovedOutFromOneSwitchedOff) {
  std::vector<bool> inWorld;
  GateAndCar();
  gate->AddComponent<ExitWitness>(&inWorld);
  PhysicsStep(9);  // driven through: it moved out
  EXPECT_TRUE(car->GetComponent<BoxCollider>()->InWorld());
  car->GetComponent<StepMover>()->SetEnabled(false);
  car->GetTransform().SetPosition(Vector3::Zero());
  PhysicsStep();
  car->SetActive(false);  // vanished in place
  EXPECT_EQ(inWorld, (std::vector<bool>{true, false}));
  EXPECT_FALSE(car->GetComponent<BoxCollider>()->InWorld());
}

TEST_F(PhysicsContacts, DeactivatedOrDestroyedColliderExitsForTheOtherSideOnly) {
  struct Row {
    const char* name;
    void (*leave)(GameObject*);
  };
  const Row rows[] = {
      {"deactivated", [](GameObject* object) { object->SetActive(false); }},
      {"destroyed", [](GameObject* object) { engine::Destroy(object); }},
      {"collider destroyed", [](GameObject* object) { engine::Destroy(object->GetComponent<BoxCollider>()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GateAndCar();
    PhysicsStep(5);
    Heard();
    const engine::Ref<GameObject> carRef(car);
    row.leave(car);
    Step(1, 0.0f);  // a frame without a physics step: destruction happens at its end
    EXPECT_EQ(Heard(), (Lines{"Gate TriggerExit Car"}));
    PhysicsStep(2);
    EXPECT_TRUE(Heard().empty());
    engine::DestroyImmediate(gate);
    engine::DestroyImmediate(carRef.Get());
    Heard();
  }
}

TEST_F(PhysicsContacts, ContactsReachTheAttachedBodysObjectToo) {
  gate = Box("Gate", Vector3::Zero(), true);
  GameObject* bike = GameObject::Create("Bike");
  bike->AddComponent<Rigidbody>()->isKinematic = true;
  bike->AddComponent<ContactRecorder>(&heard);
  GameObject* trigger = Box("BikeTrigger", Vector3::Zero(), true);
  trigger->GetTransform().SetParent(&bike->GetTransform());
  PhysicsStep();
  // The gate hears of the trigger once; the trigger's object and then the body's object hear.
  EXPECT_EQ(Heard(), (Lines{"Gate TriggerEnter BikeTrigger", "BikeTrigger TriggerEnter Gate", "Bike TriggerEnter Gate"}));
}

TEST_F(PhysicsContacts, NoContactsWithinOneBodyOrOneObjectTree) {
  GameObject* bike = Box("Bike", Vector3::Zero(), false);
  bike->AddComponent<Rigidbody>()->useGravity = false;
  Box("BikeTrigger", Vector3::Zero(), true)->GetTransform().SetParent(&bike->GetTransform());
  GameObject* piece = Box("Piece", {10.0f, 0.0f, 0.0f}, false);
  Box("PieceTrigger", {10.0f, 0.0f, 0.0f}, true)->GetTransform().SetParent(&piece->GetTransform());
  PhysicsStep(2);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(PhysicsContacts, CollisionsNeedANonKinematicBody) {
  struct Row {
    const char* name;
    bool body;
    bool kinematic;
    bool reported;
  };
  const Row rows[] = {
      {"no body", false, false, false},
      {"kinematic body", true, true, false},
      {"dynamic body", true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* wall = Box("Wall", Vector3::Zero(), false);
    GameObject* ball = Box("Ball", {0.0f, 0.0f, -0.9f}, false);
    if (row.body) {
      auto* body = ball->AddComponent<Rigidbody>();
      body->isKinematic = row.kinematic;
      body->useGravity = false;
      body->velocity = {0.0f, 0.0f, 1.0f};
    }
    PhysicsStep();
    const Lines expected = row.reported ? Lines{"Wall CollisionEnter Ball", "Ball CollisionEnter Wall"} : Lines{};
    EXPECT_EQ(Heard(), expected);
    if (row.reported) {
      const auto& seen = ball->GetComponent<ContactRecorder>()->last;
      EXPECT_EQ(seen.collider, wall->GetComponent<BoxCollider>());
      EXPECT_EQ(seen.thisCollider, ball->GetComponent<BoxCollider>());
      EXPECT_EQ(seen.rigidbody, nullptr);
      EXPECT_EQ(seen.relativeVelocity, (Vector3{0.0f, 0.0f, -1.0f}));
      ASSERT_EQ(seen.contactCount, 1);
      EXPECT_EQ(seen.GetContact(0).normal, (Vector3{0.0f, 0.0f, -1.0f}));  // from the wall towards the ball
      EXPECT_NEAR(seen.GetContact(0).separation, -0.12f, 1e-5f);             // ball at z = -0.88
      const auto& wallSeen = wall->GetComponent<ContactRecorder>()->last;
      EXPECT_EQ(wallSeen.rigidbody, ball->GetComponent<Rigidbody>());
      EXPECT_EQ(wallSeen.GetContact(0).normal, (Vector3{0.0f, 0.0f, 1.0f}));
    }
    engine::DestroyImmediate(wall);
    engine::DestroyImmediate(ball);
    Heard();
  }
}

// Destroys everything it touches, at once, from inside the contact.
class Crusher : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    ++heard;
    engine::DestroyImmediate(&other.GetGameObject());
    for (auto& victim : victims)
      if (auto* object = victim.Get()) object->GetComponent<BoxCollider>()->SetEnabled(false);
  }
  std::vector<engine::Ref<GameObject>> victims;
  int heard = 0;
};

TEST_F(PhysicsContacts, HandlersMayDestroyAndDisableDuringDelivery) {
  GameObject* crusher = GameObject::Create("Crusher");
  crusher->AddComponent<BoxCollider>()->isTrigger = true;
  auto* crush = crusher->AddComponent<Crusher>();
  for (int i = 0; i < 4; ++i) crush->victims.emplace_back(Box("Victim" + std::to_string(i), Vector3::Zero(), false));
  PhysicsStep();
  // The first enter destroys its victim and switches the other three off before their enters
  // are delivered: those are dropped, and so are exits of enters nobody heard.
  EXPECT_EQ(crush->heard, 1);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(engine::Physics::World().ColliderCount(), 1);
  PhysicsStep(2);
  EXPECT_EQ(crush->heard, 1);
  EXPECT_EQ(engine::Physics::World().TouchingPairCount(), 0);
}

// Destroys another object when something leaves its trigger.
class DestroyOnExit : public engine::Component {
 public:
  void OnTriggerExit(engine::Collider&) override {
    GameObject* target = victim.Get();
    victim.Reset();
    engine::DestroyImmediate(target);
  }
  engine::Ref<GameObject> victim;
};

TEST_F(PhysicsContacts, AnExitStillPendingIsHeardWhenItsColliderIsDestroyedEarlier) {
  gate = Box("Gate", Vector3::Zero(), true);
  GameObject* first = Box("First", Vector3::Zero(), false);
  GameObject* second = Box("Second", Vector3::Zero(), false);
  gate->AddComponent<DestroyOnExit>()->victim = second;
  PhysicsStep();
  Heard();
  first->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  second->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
  PhysicsStep();
  // First's exit destroys Second before Second's exit comes up: the gate hears it at once.
  EXPECT_EQ(Heard(), (Lines{"Gate TriggerExit First", "Gate TriggerExit Second", "First TriggerExit Gate"}));
}

// Switches its target's collider off on the first stay with it.
class SwitchOffOnStay : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override {
    if (&other.GetGameObject() == target) other.SetEnabled(false);
  }
  GameObject* target = nullptr;
};

TEST_F(PhysicsContacts, StaysAfterAColliderLeftMidDeliveryReadTheirOwnPairs) {
  // The leaving collider's pairs come first, the wall and ball's (with their contact) last.
  gate = Box("Gate", Vector3::Zero(), true);
  GameObject* early = Box("Early", Vector3::Zero(), false);
  Box("Late", Vector3::Zero(), false);
  GameObject* wall = Box("Wall", {10.0f, 0.0f, 0.0f}, false);
  GameObject* ball = Box("Ball", {10.0f, 0.0f, -0.9f}, false);
  ball->AddComponent<Rigidbody>()->useGravity = false;
  gate->AddComponent<SwitchOffOnStay>()->target = early;
  PhysicsStep();
  Heard();
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Gate TriggerStay Early", "Gate TriggerExit Early", "Early TriggerExit Gate",
                            "Gate TriggerStay Late", "Late TriggerStay Gate", "Wall CollisionStay Ball",
                            "Ball CollisionStay Wall"}));
  const auto& seen = ball->GetComponent<ContactRecorder>()->last;
  EXPECT_EQ(seen.collider, wall->GetComponent<BoxCollider>());
  ASSERT_EQ(seen.contactCount, 1);
  EXPECT_EQ(seen.GetContact(0).normal, (Vector3{0.0f, 0.0f, -1.0f}));
  EXPECT_NEAR(seen.GetContact(0).separation, -0.1f, 1e-5f);
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"Gate TriggerStay Late", "Late TriggerStay Gate", "Wall CollisionStay Ball",
                            "Ball CollisionStay Wall"}));
}

// On an enter, does one thing to a component or collider that would hear or be heard next.
class OnEnterDo : public engine::Component {
 public:
  explicit OnEnterDo(void (*act)(OnEnterDo&, engine::Collider&)) : act_(act) {}
  void OnTriggerEnter(engine::Collider& other) override { act_(*this, other); }

 private:
  void (*act_)(OnEnterDo&, engine::Collider&);
};

TEST_F(PhysicsContacts, WhatAHookRemovesIsLookedUpAgainBeforeTheNextOneHears) {
  struct Row {
    const char* name;
    void (*act)(OnEnterDo&, engine::Collider&);
    Lines heard;
  };
  // "First" is the side that hears first: its act runs before its own recorder and before
  // anything on "Second" hears.
  const Row rows[] = {
      {"own later listener destroyed",
       [](OnEnterDo& self, engine::Collider&) {
         engine::DestroyImmediate(self.GetGameObject().GetComponent<ContactRecorder>());
       },
       {"Second TriggerEnter First"}},
      // The other side leaves before anyone else hears the enter: First hears the exit only.
      {"other collider switched off",
       [](OnEnterDo&, engine::Collider& other) { other.SetEnabled(false); },
       {"First TriggerExit Second"}},
      {"other object deactivated",
       [](OnEnterDo&, engine::Collider& other) { other.GetGameObject().SetActive(false); },
       {"First TriggerExit Second"}},
      {"other side's listener destroyed",
       [](OnEnterDo&, engine::Collider& other) {
         engine::DestroyImmediate(other.GetGameObject().GetComponent<ContactRecorder>());
       },
       {"First TriggerEnter Second"}},
      {"other object destroyed",
       [](OnEnterDo&, engine::Collider& other) { engine::DestroyImmediate(&other.GetGameObject()); },
       {"First TriggerExit Second"}},
      // Its own side has left: it hears its exit (switched off on a live object), nothing more.
      {"own collider switched off",
       [](OnEnterDo& self, engine::Collider&) { self.GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false); },
       {"First TriggerExit Second"}},
      {"own object destroyed", [](OnEnterDo& self, engine::Collider&) { engine::DestroyImmediate(&self.GetGameObject()); },
       {}},
      {"own object deactivated", [](OnEnterDo& self, engine::Collider&) { self.GetGameObject().SetActive(false); }, {}},
      // Objects and components coming and going elsewhere change nothing here.
      {"unrelated objects made and destroyed",
       [](OnEnterDo&, engine::Collider&) {
         GameObject* passer = GameObject::Create("Passer");
         passer->AddComponent<BoxCollider>()->SetEnabled(false);
         engine::DestroyImmediate(GameObject::Create("Gone"));
       },
       {"First TriggerEnter Second", "Second TriggerEnter First"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* one = GameObject::Create();
    GameObject* two = GameObject::Create();
    const bool oneFirst = one->AddComponent<BoxCollider>()->Id() < two->AddComponent<BoxCollider>()->Id();
    GameObject* first = oneFirst ? one : two;
    GameObject* second = oneFirst ? two : one;
    first->SetName("First");
    second->SetName("Second");
    first->GetComponent<BoxCollider>()->isTrigger = true;
    first->AddComponent<OnEnterDo>(row.act);
    first->AddComponent<ContactRecorder>(&heard);
    second->AddComponent<ContactRecorder>(&heard);
    const engine::Ref<GameObject> kept[] = {one, two};
    PhysicsStep();
    EXPECT_EQ(Heard(), row.heard);
    for (const auto& each : kept)
      if (GameObject* object = each.Get()) engine::DestroyImmediate(object);
    if (GameObject* passer = GameObject::Find("Passer")) engine::DestroyImmediate(passer);
    Heard();
  }
}

// Has a contact hook, but not the trigger's: never called for a trigger.
class CollisionStayOnly : public engine::Component {
 public:
  void OnCollisionStay(const engine::Collision&) override { ADD_FAILURE() << "a trigger stay reached a collision hook"; }
};

// Hears stays under its own label; the one with `strike` destroys the listener it names and adds
// a new listener to its object, from inside its stay.
class NumberedStay : public engine::Component {
 public:
  NumberedStay(Lines* sink, std::string label) : sink_(sink), label_(std::move(label)) {}
  void OnTriggerStay(engine::Collider&) override {
    sink_->push_back(label_);
    if (!strike) return;
    engine::DestroyImmediate(strike);
    strike = nullptr;
    GetGameObject().AddComponent<NumberedStay>(sink_, "late");
  }
  NumberedStay* strike = nullptr;

 private:
  Lines* sink_;
  std::string label_;
};

TEST_F(PhysicsContacts, ManyListenersHearInOrderAndChangesAmongThemAreSeen) {
  gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* bike = GameObject::Create("Bike");
  bike->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* seat = GameObject::Create("Seat");
  seat->GetTransform().SetParent(&bike->GetTransform());
  seat->AddComponent<BoxCollider>()->isTrigger = true;
  // More listeners than one side's usual few, between components that hear nothing, on the
  // collider's object and on its body's.
  std::vector<NumberedStay*> seatListeners;
  for (int i = 0; i < 12; ++i) {
    seatListeners.push_back(seat->AddComponent<NumberedStay>(&heard, "seat" + std::to_string(i)));
    if (i % 3 == 0) seat->AddComponent<CollisionStayOnly>();
  }
  for (int i = 0; i < 3; ++i) bike->AddComponent<NumberedStay>(&heard, "bike" + std::to_string(i));
  PhysicsStep(2);
  Lines expected;
  for (int i = 0; i < 12; ++i) expected.push_back("seat" + std::to_string(i));
  for (int i = 0; i < 3; ++i) expected.push_back("bike" + std::to_string(i));
  EXPECT_EQ(Heard(), expected);

  // The tenth destroys the eleventh and adds a listener: the destroyed one no longer hears, the
  // new one hears from the next step; the body's object still hears after them.
  seatListeners[9]->strike = seatListeners[10];
  PhysicsStep();
  Lines afterStrike = expected;
  afterStrike.erase(afterStrike.begin() + 10);
  EXPECT_EQ(Heard(), afterStrike);
  PhysicsStep();
  Lines withLate = afterStrike;
  withLate.insert(withLate.begin() + 11, "late");
  EXPECT_EQ(Heard(), withLate);
}

TEST_F(PhysicsContacts, WhoHearsFollowsTheObjectsComponentsAndBodyFromStepToStep) {
  gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  // Colliders registered before the seat's: switching one off moves the seat's place in the world.
  GameObject* early = Box("Early", {40.0f, 0.0f, 0.0f}, false);
  Box("Earlier", {-40.0f, 0.0f, 0.0f}, false);
  GameObject* bike = GameObject::Create("Bike");
  bike->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* seat = GameObject::Create("Seat");
  seat->GetTransform().SetParent(&bike->GetTransform());
  seat->AddComponent<BoxCollider>()->isTrigger = true;
  auto* seat0 = seat->AddComponent<NumberedStay>(&heard, "seat0");
  auto* bike0 = bike->AddComponent<NumberedStay>(&heard, "bike0");
  PhysicsStep(2);
  ASSERT_EQ(Heard(), (Lines{"seat0", "bike0"}));

  struct Row {
    const char* change;
    std::function<void()> act;
    Lines heard;
  };
  const Row rows[] = {
      {"listener added to the collider's object",
       [&] { seat->AddComponent<NumberedStay>(&heard, "seat1"); },
       {"seat0", "seat1", "bike0"}},
      {"listener added to the body's object",
       [&] { bike->AddComponent<NumberedStay>(&heard, "bike1"); },
       {"seat0", "seat1", "bike0", "bike1"}},
      {"a component without the hook added", [&] { seat->AddComponent<CollisionStayOnly>(); },
       {"seat0", "seat1", "bike0", "bike1"}},
      {"listener destroyed on the collider's object", [&] { engine::DestroyImmediate(seat0); },
       {"seat1", "bike0", "bike1"}},
      {"listener destroyed on the body's object", [&] { engine::DestroyImmediate(bike0); }, {"seat1", "bike1"}},
      {"another collider leaves the world", [&] { early->GetComponent<BoxCollider>()->SetEnabled(false); },
       {"seat1", "bike1"}},
      // With no body the collider's object alone hears.
      {"the body switched off", [&] { bike->GetComponent<Rigidbody>()->SetEnabled(false); }, {"seat1"}},
      {"the body switched on", [&] { bike->GetComponent<Rigidbody>()->SetEnabled(true); }, {"seat1", "bike1"}},
      {"more listeners than a side keeps",
       [&] {
         for (int i = 2; i < 7; ++i) seat->AddComponent<NumberedStay>(&heard, "seat" + std::to_string(i));
       },
       {"seat1", "seat2", "seat3", "seat4", "seat5", "seat6", "bike1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    row.act();
    PhysicsStep();
    EXPECT_EQ(Heard(), row.heard);
  }
}

TEST_F(PhysicsContacts, ABodysListenersHearForAColliderWhoseObjectNeverHad) {
  gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* bike = GameObject::Create("Bike");
  bike->AddComponent<Rigidbody>()->isKinematic = true;
  bike->AddComponent<NumberedStay>(&heard, "bike0");
  GameObject* pillion = GameObject::Create("Pillion");
  pillion->GetTransform().SetParent(&bike->GetTransform());
  pillion->AddComponent<BoxCollider>()->isTrigger = true;
  PhysicsStep(2);
  EXPECT_EQ(Heard(), (Lines{"bike0"}));
  pillion->AddComponent<NumberedStay>(&heard, "pillion0");
  PhysicsStep();
  EXPECT_EQ(Heard(), (Lines{"pillion0", "bike0"}));
}

TEST_F(PhysicsContacts, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  class Thrower : public engine::Component {
   public:
    void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
  };
  GateAndCar();
  gate->AddComponent<Thrower>();
  PhysicsStep(4);
  EXPECT_EQ(Heard(), kEnter);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnTriggerEnter on \"Gate\": boom"));
}

}  // namespace
