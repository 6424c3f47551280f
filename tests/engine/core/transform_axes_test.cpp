/*
 * Compares the directions, points and collider bounds that a child transform hands out with the
 * same values worked out from its rotation, position and scale. One check reads them all and runs
 * after every change, so each run leaves kept values behind that the next change must make stale.
 * A change that fails to reach the child would show as a value from the run before.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Bit for bit: the kept axes must give exactly what turning by the rotation gives.
void ExpectSame(Vector3 actual, Vector3 expected) {
  // Comparing bytes tells +0 from -0, which == on floats takes as equal.
  EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(Vector3)), 0)
      << actual.x << " " << actual.y << " " << actual.z << " vs " << expected.x << " " << expected.y << " "
      << expected.z;
}

using TransformAxesTest = testing_support::SceneFixture;

// The world axes are kept with the world values; every change up the chain must show in a
// child's directions, points and box shape at the next read.
TEST_F(TransformAxesTest, KeptAxesFollowEveryChangeUpTheChain) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->GetTransform());
  auto* box = child->AddComponent<engine::BoxCollider>();
  // Three different sizes, so a mix-up of axes changes the bounds.
  box->size = {2.0f, 1.0f, 4.0f};
  engine::Transform& parent = root->GetTransform();
  engine::Transform& own = child->GetTransform();
  own.SetLocalPosition({0.5f, 0.25f, 3.0f});
  const Vector3 point{1.25f, -0.5f, 2.0f};
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // The expected values start from the child's own rotation: this test proves that the axes
    // agree with it, not that the rotation itself is right.
    const Quaternion rotation = own.Rotation();
    ExpectSame(own.Forward(), rotation * Vector3::Forward());
    ExpectSame(own.Right(), rotation * Vector3::Right());
    ExpectSame(own.Up(), rotation * Vector3::Up());
    ExpectSame(own.TransformDirection(point), rotation * point);
    ExpectSame(own.TransformPoint(point), own.Position() + rotation * Vector3::Scale(own.LossyScale(), point));
    // MakeBox takes half sizes. Once the parent is scaled by {2, 1, 0.5}, the size {2, 1, 4}
    // becomes {4, 1, 2} and the half size {2, 0.5, 1}.
    const engine::physics_detail::WorldShape expected =
        engine::physics_detail::MakeBox(own.TransformPoint(box->center), rotation,
                                        Vector3::Scale(box->size, own.LossyScale()) * 0.5f);
    ExpectSame(box->Bounds().center, expected.bounds.center);
    ExpectSame(box->Bounds().extents, expected.bounds.extents);
  };
  check("at first");
  parent.SetRotation(Quaternion::Euler(0.0f, 37.0f, 0.0f));
  check("after the parent turned");
  own.SetLocalRotation(Quaternion::Euler(12.0f, 0.0f, 71.0f));
  check("after the child turned");
  parent.SetLocalScale({2.0f, 1.0f, 0.5f});
  check("after the parent scaled");
  GameObject* other = GameObject::Create("other");
  other->GetTransform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  // With true the child keeps its world pose, so its local values are rewritten. From here on it
  // must follow the new parent.
  own.SetParent(&other->GetTransform(), true);
  check("after a new parent");
  other->GetTransform().Rotate(Vector3{0.0f, 0.0f, 45.0f});
  check("after the new parent turned");
}

}  // namespace
