/*
 * Builds one object carrying four kinds of collider, applies a list of edits to it one after
 * another, and compares the world shape each collider hands out with one computed on the spot. The
 * edits accumulate on the same objects, so every comparison sees the state left by all earlier
 * ones. Some edits are deliberately left unread, which tests a kept shape that has to catch up
 * with several changes at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "same_shape.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::physics_detail::WorldShape;

using physics_test::SameShape;

// One collider of each kind on a child of a holder. Each change touches a field a shape is made
// from, or the transforms; after each, every kept shape must be bit for bit the one made afresh,
// whether it was read in between or not.
class KeptShapeTest : public testing_support::SceneFixture {
 protected:
  KeptShapeTest() {
    holder = GameObject::Create("Holder");
    GameObject* object = GameObject::Create("Shapes", &holder->GetTransform());
    object->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    box = object->AddComponent<engine::BoxCollider>();
    sphere = object->AddComponent<engine::SphereCollider>();
    capsule = object->AddComponent<engine::CapsuleCollider>();
    wheel = object->AddComponent<engine::WheelCollider>();
    // A second root, already turned by 20 degrees, so that the later change of parent brings in a
    // different rotation.
    other = GameObject::Create("Other");
    other->GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f));
  }

  // Uses EXPECT rather than ASSERT, so one mismatch doesn't hide the results for the other
  // colliders; kind tells them apart in the output.
  void ExpectKeptEqualsFresh(const Collider& collider, const char* kind) {
    WorldShape fresh;
    collider.ComputeWorldShape(fresh);
    EXPECT_TRUE(SameShape(collider.WorldShape(), fresh)) << kind;
  }

  void ExpectAll() {
    ExpectKeptEqualsFresh(*box, "box");
    ExpectKeptEqualsFresh(*sphere, "sphere");
    ExpectKeptEqualsFresh(*capsule, "capsule");
    ExpectKeptEqualsFresh(*wheel, "wheel");
  }

  // Plain pointers that this class never deletes.
  GameObject* holder = nullptr;
  GameObject* other = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::SphereCollider* sphere = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
  engine::WheelCollider* wheel = nullptr;
};

TEST_F(KeptShapeTest, KeptShapesFollowEveryFieldAndTransformChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // All four colliders sit on the same object, so a change through this transform concerns every
  // one of them, not just the box.
  engine::Transform& own = box->GetTransform();
  // Order matters: "sphere radius back" only tests recovery because NaN was set before it, and
  // "the old parent moved" must follow the change of parent, when holder is no longer above the
  // shapes.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing yet", [] {}},
      {"box centre", [&] { box->center = {0.5f, -0.25f, 2.0f}; }},
      {"box size", [&] { box->size = {2.0f, -1.0f, 4.0f}; }},
      {"box size sign of a zero", [&] { box->size = {2.0f, -0.0f, 4.0f}; }},
      {"sphere centre", [&] { sphere->center = {0.0f, 1.0f, 0.0f}; }},
      {"sphere radius", [&] { sphere->radius = 1.5f; }},
      {"sphere radius NaN", [&] { sphere->radius = nan; }},
      {"sphere radius back", [&] { sphere->radius = 0.75f; }},
      {"capsule centre", [&] { capsule->center = {0.0f, 0.0f, -1.0f}; }},
      {"capsule radius", [&] { capsule->radius = 0.25f; }},
      {"capsule height", [&] { capsule->height = 3.0f; }},
      {"capsule direction", [&] { capsule->direction = 2; }},
      {"capsule direction out of range", [&] { capsule->direction = 7; }},
      {"wheel centre", [&] { wheel->center = {0.0f, -0.5f, 1.0f}; }},
      {"wheel radius", [&] { wheel->radius = 0.3f; }},
      {"holder moved", [&] { holder->GetTransform().SetPosition({10.0f, 0.0f, -4.0f}); }},
      {"holder turned", [&] { holder->GetTransform().SetRotation(Quaternion::Euler(0.0f, 35.0f, 0.0f)); }},
      {"holder mirrored", [&] { holder->GetTransform().SetLocalScale({-1.0f, 2.0f, 1.0f}); }},
      {"holder flattened", [&] { holder->GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f}); }},
      {"own turn", [&] { own.SetLocalRotation(Quaternion::Euler(5.0f, 0.0f, -12.0f)); }},
      {"own turn back to none", [&] { own.SetLocalRotation(Quaternion::Identity()); }},
      {"moved to another parent", [&] { own.SetParent(&other->GetTransform(), true); }},
      {"the other parent turned", [&] { other->GetTransform().Rotate(Vector3{0.0f, 90.0f, 0.0f}); }},
      {"the old parent moved", [&] { holder->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f}); }},
      {"own position NaN", [&] { own.SetLocalPosition({nan, 0.0f, 0.0f}); }},
      {"own position back", [&] { own.SetLocalPosition({0.0f, 0.0f, 0.0f}); }},
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(changes[i].first);
    changes[i].second();
    // Skips indices 2, 5, 8 and so on. "box size" at 2 is thus first read together with the edit
    // at 3, so a failure traced to one entry may come from the skipped one before it.
    if (i % 3 != 2) ExpectAll();  // some changes pile up unread
  }
  // Covers a list whose last index would be skipped; with the last at 25 (25 % 3 is 1), it reads
  // again with nothing changed in between.
  ExpectAll();
}

}  // namespace
