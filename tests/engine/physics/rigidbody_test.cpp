/*
 * Builds small scenes of rigid bodies, colliders and wheels, advances them by fixed steps of 0.02
 * s and compares the state with values worked out by hand. Bodies are set up through their fields
 * and AddForce, AddTorque or MovePosition; what is queued that way takes effect in the next step,
 * so several tests look both before and after it. Most expectations use a small tolerance, while
 * velocities and positions that must not change at all are compared exactly. Later tests cover how
 * a collider finds its body and how a wheel reports ground contact and rpm.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "contact_recorder.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kStep = 0.02f;

class RigidbodyMotion : public testing_support::SceneFixture {
 protected:
  // Sets gravity explicitly either way, so no test leans on the default. The object has no
  // collider, which keeps contacts out of the pure motion tests.
  Rigidbody* Body(bool gravity) {
    GameObject* object = GameObject::Create("Body");
    auto* body = object->AddComponent<Rigidbody>();
    body->useGravity = gravity;
    return body;
  }
};

TEST_F(RigidbodyMotion, IntegratesItsVelocityEachStep) {
  Rigidbody* body = Body(false);
  body->velocity = {1.0f, 0.0f, -2.0f};
  // Ten steps make 0.2 s, so x reaches 1 * 0.2 and z reaches -2 * 0.2. The velocity is then
  // compared exactly, so drag acting by default would fail the test.
  Step(10, kStep);
  EXPECT_NEAR(body->Position().x, 0.2f, 1e-5f);
  EXPECT_NEAR(body->Position().z, -0.4f, 1e-5f);
  EXPECT_EQ(body->velocity, (Vector3{1.0f, 0.0f, -2.0f}));
}

TEST_F(RigidbodyMotion, FallsWithSemiImplicitEuler) {
  Rigidbody* body = Body(true);
  const int steps = 25;
  Step(steps, kStep);
  // Velocity first, then position: y = -g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(body->velocity.y, -9.81f * kStep * steps, 1e-4f);
  // With n = 25 this is -9.81 * 0.0004 * 325 = -1.2753. Moving before updating the velocity would
  // sum to 300 instead of 325 and give -1.1772, far outside the tolerance.
  EXPECT_NEAR(body->Position().y, -9.81f * kStep * kStep * steps * (steps + 1) / 2.0f, 1e-4f);
}

TEST_F(RigidbodyMotion, KinematicBodiesStayWhereTheirOwnerPutsThem) {
  Rigidbody* body = Body(true);
  body->isKinematic = true;
  // Gravity, a set velocity and a force all act here at once; none of them may shift a kinematic
  // body, only MovePosition does.
  body->velocity = {5.0f, 0.0f, 0.0f};
  body->AddForce({100.0f, 0.0f, 0.0f});
  Step(5, kStep);
  EXPECT_EQ(body->Position(), Vector3::Zero());
  body->MovePosition({0.0f, 0.0f, 3.0f});
  EXPECT_EQ(body->Position(), Vector3::Zero());  // moves with the next step
  Step(1, kStep);
  EXPECT_EQ(body->Position(), (Vector3{0.0f, 0.0f, 3.0f}));
}

TEST_F(RigidbodyMotion, AMovedBodyTouchesInTheSameStep) {
  std::vector<std::string> heard;
  GameObject* gate = GameObject::Create("Gate");
  gate->AddComponent<engine::BoxCollider>()->isTrigger = true;
  gate->AddComponent<physics_test::ContactRecorder>(&heard);
  GameObject* bike = GameObject::Create("Bike");
  bike->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* body = bike->AddComponent<Rigidbody>();
  body->isKinematic = true;
  bike->AddComponent<engine::SphereCollider>();
  Step(1, kStep);
  // The bike starts ten metres from the gate. One step must both carry out this move and look for
  // overlaps: if contacts were found before the move, the list would still be empty below.
  body->MovePosition(Vector3::Zero());
  Step(1, kStep);
  EXPECT_EQ(heard, (std::vector<std::string>{"Gate TriggerEnter Bike"}));
}

TEST_F(RigidbodyMotion, ForceModesScaleByMassAndStep) {
  struct Row {
    const char* name;
    ForceMode mode;
    float velocity;  // after one step of 0.02 s with mass 2 and a push of 2 along x
  };
  // Force is divided by mass and scaled by the step: 2 / 2 * 0.02 = 0.02. Acceleration skips the
  // mass: 2 * 0.02 = 0.04. Impulse skips the step: 2 / 2 = 1. Velocity change skips both and stays
  // 2.
  const Row rows[] = {
      {"force", ForceMode::Force, 0.02f},
      {"acceleration", ForceMode::Acceleration, 0.04f},
      {"impulse", ForceMode::Impulse, 1.0f},
      {"velocity change", ForceMode::VelocityChange, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rigidbody* body = Body(false);
    body->mass = 2.0f;
    body->AddForce({2.0f, 0.0f, 0.0f}, row.mode);
    EXPECT_EQ(body->velocity, Vector3::Zero());  // applied by the step
    Step(1, kStep);
    EXPECT_NEAR(body->velocity.x, row.velocity, 1e-6f);
    Step(1, kStep);  // forces last one step
    EXPECT_NEAR(body->velocity.x, row.velocity, 1e-6f);
    // Each row gets a new body, so neither the mass nor the speed of one mode reaches the next.
    engine::DestroyImmediate(&body->GetGameObject());
  }
}

TEST_F(RigidbodyMotion, DragSlowsAndAngularVelocityTurns) {
  Rigidbody* body = Body(false);
  body->drag = 5.0f;
  body->velocity = {10.0f, 0.0f, 0.0f};
  body->angularDrag = 0.0f;
  body->angularVelocity = {0.0f, engine::Mathf::PI, 0.0f};  // half a turn per second about y
  Step(1, kStep);
  EXPECT_NEAR(body->velocity.x, 9.0f, 1e-5f);  // 10 * (1 - 5 * 0.02)
  // Together with the step above this makes 50 steps, or one second: half a turn, which swings
  // forward from +z to -z. Angular drag is off so that the rate stays at PI throughout.
  Step(49, kStep);
  const Vector3 forward = body->GetTransform().Forward();
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
  EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
}

TEST_F(RigidbodyMotion, AForceOffTheCentreAddsTorque) {
  Rigidbody* body = Body(false);
  body->angularDrag = 0.0f;
  body->AddForceAtPosition({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  Step(1, kStep);
  EXPECT_NEAR(body->velocity.z, 1.0f, 1e-6f);
  EXPECT_NEAR(body->angularVelocity.y, -1.0f, 1e-6f);  // (1, 0, 0) x (0, 0, 1)
  // Turning adds (0, -1, 0) x (1, 0, 0) = (0, 0, 1) to the linear speed of 1, giving 2. The point
  // is taken from the current centre of mass because the step has already moved the body.
  EXPECT_NEAR(body->GetPointVelocity(body->WorldCenterOfMass() + Vector3{1.0f, 0.0f, 0.0f}).z, 2.0f, 1e-3f);
}

TEST_F(RigidbodyMotion, TheFacadeSharesTheWorldsGravity) {
  // Set through the static interface and read back only through the motion of a body: -1 * 0.02 =
  // -0.02 after one step.
  engine::Physics::SetGravity({0.0f, -1.0f, 0.0f});
  Rigidbody* body = Body(true);
  Step(1, kStep);
  EXPECT_NEAR(body->velocity.y, -0.02f, 1e-7f);
}

// Only +0 in every term counts as rest: each single thing that acts on a still body moves it
// or rewrites its velocity as the full step does (-0 + +0 is +0).
TEST_F(RigidbodyMotion, AnyOneActingTermTakesTheBodyOutOfRest) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything; each
    // receives the body of its own row.
    void (*act)(Rigidbody&);
    float velocityY;  // after one step, compared bit for bit
    // Whether the position, and below it the angular velocity, differs from zero after the step.
    // Turning alone must leave the position at zero, and a push through the centre must not start
    // a spin.
    bool moves;
    bool spins;
  };
  const Case cases[] = {
      {"negative zero velocity", [](Rigidbody& b) { b.velocity = {0.0f, -0.0f, 0.0f}; }, 0.0f, false, false},
      {"angular velocity", [](Rigidbody& b) { b.angularVelocity = {0.0f, 0.0f, 1.0f}; }, 0.0f, false, true},
      {"force", [](Rigidbody& b) { b.AddForce({0.0f, 0.0f, 1.0f}); }, 0.0f, true, false},
      {"impulse", [](Rigidbody& b) { b.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse); }, 0.0f, true, false},
      {"torque", [](Rigidbody& b) { b.AddTorque({0.0f, 1.0f, 0.0f}); }, 0.0f, false, true},
      {"angular impulse", [](Rigidbody& b) { b.AddTorque({1.0f, 0.0f, 0.0f}, ForceMode::Impulse); }, 0.0f, false, true},
      {"gravity", [](Rigidbody& b) { b.useGravity = true; }, -9.81f * kStep, true, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Rigidbody* body = Body(false);
    each.act(*body);
    Step(1, kStep);
    // Ordinary float comparison treats -0 and +0 as equal, so only the bits show whether a step
    // left the negative zero untouched.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(body->velocity.y), std::bit_cast<std::uint32_t>(each.velocityY));
    EXPECT_EQ(body->Position() != Vector3::Zero(), each.moves);
    EXPECT_EQ(body->angularVelocity != Vector3::Zero(), each.spins);
  }
}

// Carries no data or behaviour; it only lengthens an object's component list.
struct Filler : engine::Component {};

// A collider's body is the first registered one on its object or the nearest ancestor, whether
// the search looks among the bodies' objects or at the components (few bodies, many components,
// and the other way round).
TEST_F(RigidbodyMotion, AColliderFindsTheNearestRegisteredBodyAbove) {
  // Both counts are varied so that either way of searching gets its turn, and the expected body is
  // the same in all four rounds. The unrelated bodies stay in the scene between rounds.
  for (const int otherBodies : {0, 40}) {
    for (const int fillers : {0, 12}) {
      SCOPED_TRACE(testing::Message() << otherBodies << " other bodies, " << fillers << " fillers");
      for (int i = 0; i < otherBodies; ++i) Body(false);
      GameObject* root = GameObject::Create("Root");
      auto* rootBody = root->AddComponent<Rigidbody>();
      GameObject* middle = GameObject::Create("Middle", &root->GetTransform());
      for (int i = 0; i < fillers; ++i) middle->AddComponent<Filler>();
      auto* middleBody = middle->AddComponent<Rigidbody>();
      // A disabled body does not count as registered, so the search passes over the middle object
      // and reaches the root. No step runs between the switches and the checks below: the answer
      // has to follow SetEnabled at once.
      middleBody->SetEnabled(false);
      GameObject* leaf = GameObject::Create("Leaf", &middle->GetTransform());
      for (int i = 0; i < fillers; ++i) leaf->AddComponent<Filler>();
      auto* box = leaf->AddComponent<engine::BoxCollider>();
      EXPECT_EQ(box->AttachedRigidbody(), rootBody);
      middleBody->SetEnabled(true);
      EXPECT_EQ(box->AttachedRigidbody(), middleBody);
      middleBody->SetEnabled(false);
      rootBody->SetEnabled(false);
      EXPECT_EQ(box->AttachedRigidbody(), nullptr);
      engine::Destroy(root);
      Step(1, kStep);
    }
  }
}

class WheelColliderGround : public testing_support::SceneFixture {};

TEST_F(WheelColliderGround, IsGroundedOverSolidGroundAndCountsRpm) {
  GameObject* ground = GameObject::Create("Ground");
  auto* floor = ground->AddComponent<engine::BoxCollider>();
  floor->size = {100.0f, 1.0f, 100.0f};
  floor->center = {0.0f, -0.5f, 0.0f};  // top face at y = 0
  GameObject* car = GameObject::Create("Car");
  car->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
  auto* body = car->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->velocity = {0.0f, 0.0f, engine::Mathf::PI};  // one wheel turn (radius 0.5) per second
  car->AddComponent<engine::BoxCollider>();  // the car's own body never grounds its wheels
  GameObject* wheelObject = GameObject::Create("Wheel", &car->GetTransform());
  auto* wheel = wheelObject->AddComponent<engine::WheelCollider>();
  EXPECT_EQ(engine::Physics::World().ColliderCount(), 2);  // wheels take no part in contacts
  Step(1, kStep);
  EXPECT_TRUE(wheel->IsGrounded());
  // The rim covers 2 * PI * 0.5 = PI metres per turn, so a speed of PI m/s is one turn per second,
  // or 60 per minute.
  EXPECT_NEAR(wheel->Rpm(), 60.0f, 1e-3f);
  wheel->steerAngle = 90.0f;  // rolling sideways: no speed along its rolling direction
  Step(1, kStep);
  EXPECT_NEAR(wheel->Rpm(), 0.0f, 1e-3f);
  // Lifts the car far out of the wheel's reach. The steering is straight again before the step, so
  // the angle no longer explains an rpm of zero; the value is carried over from the last grounded
  // step.
  car->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  wheel->steerAngle = 0.0f;
  Step(1, kStep);
  EXPECT_FALSE(wheel->IsGrounded());
  EXPECT_NEAR(wheel->Rpm(), 0.0f, 1e-3f);  // keeps its last value in the air
}

}  // namespace
