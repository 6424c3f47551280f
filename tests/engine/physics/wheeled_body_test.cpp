#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SliderJoint;
using engine::Vector3;
using engine::WheelCollider;

constexpr float kStep = 0.02f;

// A road slab whose top is at y = 0, and a four-wheeled body (wheelbase 2 m, radius 0.4 m,
// suspension 0.2 m) standing a little above its ride height.
class WheeledBody : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    GameObject* road = GameObject::Create("Road");
    road->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<BoxCollider>()->size = {40.0f, 1.0f, 400.0f};
    GameObject* car = GameObject::Create("Car");
    car->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
    body = car->AddComponent<Rigidbody>();
    body->mass = 1000.0f;
    for (float z : {1.0f, -1.0f})
      for (float x : {-0.8f, 0.8f}) {
        GameObject* at = GameObject::Create("Wheel", &car->GetTransform());
        at->GetTransform().SetLocalPosition({x, 0.0f, z});
        auto* wheel = at->AddComponent<WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.2f;
        (z > 0.0f ? front : rear).push_back(wheel);
      }
  }

  void Steer(float degrees) {
    for (WheelCollider* wheel : front) wheel->steerAngle = degrees;
  }

  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> front;
  std::vector<WheelCollider*> rear;
};

TEST_F(WheeledBody, GroundedWheelsHoldTheRideHeightAgainstGravity) {
  Step(60, kStep);
  // Centre at radius + half the suspension above the road.
  EXPECT_NEAR(body->Position().y, 0.5f, 1e-4f);
  EXPECT_GE(body->velocity.y, -0.2f);
  for (WheelCollider* wheel : front) EXPECT_TRUE(wheel->IsGrounded());
}

TEST_F(WheeledBody, SidewaysSpeedIsGrippedAwayForwardSpeedKept) {
  body->velocity = {3.0f, 0.0f, 10.0f};
  Step(1, kStep);
  EXPECT_NEAR(body->velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(body->velocity.z, 10.0f, 1e-4f);

  for (WheelCollider* wheel : front) wheel->sidewaysFriction = 0.5f;
  for (WheelCollider* wheel : rear) wheel->sidewaysFriction = 0.5f;
  body->velocity = {4.0f, 0.0f, 10.0f};
  Step(1, kStep);
  EXPECT_NEAR(body->velocity.x, 2.0f, 1e-4f);
}

TEST_F(WheeledBody, YawsLikeABicycleFromTheFrontSteerAngle) {
  body->velocity = {0.0f, 0.0f, 10.0f};
  Steer(10.0f);
  Step(1, kStep);
  // 10 m/s x tan(10 deg) / 2 m.
  EXPECT_NEAR(body->angularVelocity.y, 10.0f * std::tan(10.0f * engine::Mathf::Deg2Rad) / 2.0f, 1e-4f);
  Step(25, kStep);
  EXPECT_GT(body->GetTransform().Forward().x, 0.1f);  // turned to the right
  EXPECT_GT(body->Position().x, 0.0f);

  Steer(0.0f);
  Step(1, kStep);
  EXPECT_NEAR(body->angularVelocity.y, 0.0f, 1e-6f);
}

TEST_F(WheeledBody, FallsOffTheRoadUnderGravity) {
  body->GetTransform().SetPosition({100.0f, 0.6f, 0.0f});
  body->velocity = {2.0f, 0.0f, 0.0f};
  Step(10, kStep);
  for (WheelCollider* wheel : rear) EXPECT_FALSE(wheel->IsGrounded());
  EXPECT_LT(body->velocity.y, -1.5f);
  EXPECT_NEAR(body->velocity.x, 2.0f, 1e-5f);  // no grip in the air
}

TEST_F(WheeledBody, EachWheelFindsOnlyTheGroundUnderItself) {
  auto box = [](const char* name, Vector3 position, Vector3 size, engine::Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform().SetPosition(position);
    auto* collider = object->AddComponent<BoxCollider>();
    collider->size = size;
    return collider;
  };
  // A kerb under the front-left wheel only; a block between the wheels, which no ray meets;
  // a trigger under the rear-left wheel and a part of the car under the rear-right one, which
  // do not count as ground.
  box("Kerb", {-0.8f, 0.05f, 1.0f}, {0.3f, 0.1f, 0.3f});
  box("Block", {0.0f, 0.15f, 0.0f}, {0.5f, 0.3f, 0.5f});
  box("Gate", {-0.8f, 0.1f, -1.0f}, {0.3f, 0.2f, 0.3f})->isTrigger = true;
  box("Skirt", {0.8f, 0.1f, -1.0f}, {0.3f, 0.2f, 0.3f}, &body->GetTransform());
  Step(1, kStep);
  const WheelCollider* frontLeft = front[0];
  EXPECT_TRUE(frontLeft->IsGrounded());
  EXPECT_NEAR(frontLeft->GroundHeight(), 0.1f, 1e-5f);
  for (const WheelCollider* wheel : {front[1], rear[0], rear[1]}) {
    EXPECT_TRUE(wheel->IsGrounded());
    EXPECT_NEAR(wheel->GroundHeight(), 0.0f, 1e-5f);
  }

  // A wheel of another body listed among this body's wheels probes on its own.
  GameObject* other = GameObject::Create("Other");
  other->GetTransform().SetPosition({-0.8f, 0.6f, 5.0f});
  other->AddComponent<Rigidbody>()->isKinematic = true;
  auto* lone = GameObject::Create("LoneWheel", &other->GetTransform())->AddComponent<WheelCollider>();
  lone->radius = 0.4f;
  GameObject* late = GameObject::Create("LateWheel", &body->GetTransform());
  late->GetTransform().SetLocalPosition({-0.8f, 0.0f, 1.0f});
  auto* lateWheel = late->AddComponent<WheelCollider>();
  lateWheel->radius = 0.4f;
  lateWheel->suspensionDistance = 0.2f;
  Step(1, kStep);
  EXPECT_TRUE(lone->IsGrounded());
  EXPECT_NEAR(lone->GroundHeight(), 0.0f, 1e-5f);
  EXPECT_TRUE(lateWheel->IsGrounded());
  EXPECT_NEAR(lateWheel->GroundHeight(), 0.1f, 1e-5f);
}

// A model body joined to the car on its local x, between -1 and +2 m.
class Slider : public WheeledBody {
 protected:
  void SetUp() override {
    WheeledBody::SetUp();
    GameObject* model = GameObject::Create("Model", &body->GetTransform());
    model->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    modelBody = model->AddComponent<Rigidbody>();
    joint = model->AddComponent<SliderJoint>();
    joint->connectedBody = body;
    joint->lowerLimit = -1.0f;
    joint->upperLimit = 2.0f;
  }

  Rigidbody* modelBody = nullptr;
  SliderJoint* joint = nullptr;
};

TEST_F(Slider, HoldsTheModelOnTheCarsLocalXWithinItsLimits) {
  body->velocity = {0.0f, 0.0f, 10.0f};
  Step(5, kStep);
  const Vector3 local = body->GetTransform().InverseTransformPoint(modelBody->Position());
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_NEAR(local.y, 0.5f, 1e-4f);  // no gravity on the held body
  EXPECT_NEAR(modelBody->velocity.z, body->velocity.z, 1e-4f);

  // A sideways push moves it along x only, relative to the car.
  modelBody->AddForce({10.0f, 5.0f, 3.0f}, engine::ForceMode::VelocityChange);
  Step(1, kStep);
  EXPECT_NEAR(joint->Speed(), 10.0f, 1e-4f);
  EXPECT_NEAR(joint->Offset(), 0.2f, 1e-4f);
  EXPECT_NEAR(modelBody->velocity.x - body->velocity.x, 10.0f, 1e-3f);

  // It stops at the upper limit, and its outward speed is dropped.
  Step(20, kStep);
  EXPECT_FLOAT_EQ(joint->Offset(), 2.0f);
  EXPECT_FLOAT_EQ(joint->Speed(), 0.0f);
  EXPECT_NEAR(body->GetTransform().InverseTransformPoint(modelBody->Position()).x, 2.0f, 1e-4f);

  modelBody->AddForce({-100.0f, 0.0f, 0.0f}, engine::ForceMode::VelocityChange);
  Step(5, kStep);
  EXPECT_FLOAT_EQ(joint->Offset(), -1.0f);
}

TEST_F(Slider, TurnsWithTheCarAndItsSlideFollowsTheCarsRightAxis) {
  body->velocity = {0.0f, 0.0f, 10.0f};
  Steer(15.0f);
  Step(40, kStep);
  modelBody->velocity = body->velocity + body->GetTransform().Right() * 1.0f;
  Step(1, kStep);
  EXPECT_NEAR(joint->Speed(), 1.0f, 0.05f);
  EXPECT_NEAR(engine::Quaternion::Angle(modelBody->Rotation(), body->Rotation()), 0.0f, 1e-2f);
}

TEST_F(Slider, WithoutAConnectedBodyTheModelMovesFreely) {
  joint->connectedBody = nullptr;
  Step(10, kStep);
  EXPECT_LT(modelBody->velocity.y, -1.0f);
}

}  // namespace
