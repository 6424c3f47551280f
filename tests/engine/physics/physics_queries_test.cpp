/*
 * Builds small scenes of colliders and checks what ray casts and box and sphere overlaps report
 * about them. Tests create named objects through a shared fixture and recognise results by object
 * name, so a wrong collider shows up readably in a failure. The queries run straight after objects
 * are created or changed, with no simulation step between, so they must see the current state.
 * Expected distances are worked out by hand from the shapes' sizes, and several cases sit just
 * either side of a touching distance.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Quaternion;
using engine::QueryTriggerInteraction;
using engine::SphereCollider;
using engine::Vector3;
namespace Physics = engine::Physics;

// Absolute, not relative: the largest distance compared is 15.5, where neighbouring floats lie
// about 1e-6 apart, so this leaves room for rounding but not for a wrong face.
constexpr float kTolerance = 1e-4f;

class QueryScene : public testing_support::SceneFixture {
 protected:
  // Returns the attached collider so that a test can go on to change its shape or switch it off.
  // `layer` is a layer's index, whereas the queries take a bit mask.
  template <typename T>
  T* Make(const std::string& name, Vector3 position, int layer, bool trigger = false,
          Quaternion rotation = Quaternion::Identity()) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    T* collider = object->AddComponent<T>();
    collider->isTrigger = trigger;
    return collider;
  }

  // Keeps the order of the results, so comparing with a list of names checks the order as well as
  // the content. Entries must not be null.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) names.push_back(collider->GetGameObject().Name());
    return names;
  }
};

// Along +z from the origin: a trigger at 3 (layer 10), boxes at 5 (layer 8) and 10 (layer 9), a
// sphere at 15 (layer 8); unit sizes, so the near faces lie at 2.5, 4.5, 9.5 and 14.5.
class Raycast : public QueryScene {
 protected:
  Raycast() {
    // The trigger stands nearest to the origin so that leaving triggers out changes the answer
    // from 2.5 to 4.5.
    Make<BoxCollider>("Trigger", {0, 0, 3}, 10, true);
    Make<BoxCollider>("Near", {0, 0, 5}, 8);
    Make<BoxCollider>("Far", {0, 0, 10}, 9);
    Make<SphereCollider>("Ball", {0, 0, 15}, 8);
  }
};

TEST_F(Raycast, FindsTheNearestHitWithinMaskAndDistance) {
  struct Row {
    const char* name;
    int mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // A mask has one bit per layer index: layer 8 is 256, layer 9 is 512, and both together are 768.
  const int layer8 = 1 << 8;
  const int layer9 = 1 << 9;
  const Row rows[] = {
      {"everything, triggers included", Physics::kAllLayers, engine::Mathf::Infinity, QueryTriggerInteraction::Collide,
       "Trigger", 2.5f},
      {"triggers ignored", Physics::kAllLayers, 100.0f, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {"layer 9 only", layer9, 100.0f, QueryTriggerInteraction::Collide, "Far", 9.5f},
      {"layers 8 and 9", layer8 | layer9, 100.0f, QueryTriggerInteraction::Collide, "Near", 4.5f},
      {"too short", layer8, 4.0f, QueryTriggerInteraction::Collide, nullptr, 0.0f},
      {"exactly reaching the face", layer8, 4.5f, QueryTriggerInteraction::Collide, "Near", 4.5f},
      {"empty mask", 0, 100.0f, QueryTriggerInteraction::Collide, nullptr, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto hit = Physics::Raycast(Vector3::Zero(), Vector3::Forward(), row.maxDistance, row.mask, row.triggers);
    if (!row.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // An ASSERT leaves the whole test on failure, so the empty optional is never dereferenced
    // below, but the later rows are not run either.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), row.expected);
    EXPECT_EQ(hit->transform, &hit->collider->GetTransform());
    EXPECT_NEAR(hit->distance, row.distance, kTolerance);
    // The ray starts at the origin and runs along +z, so the hit point's z equals the distance
    // travelled.
    EXPECT_NEAR(hit->point.z, row.distance, kTolerance);
    EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance);
  }
}

TEST_F(Raycast, AllHitsComeNearestFirst) {
  // Starting one unit further back adds 1 to the distances, so the face at 2.5 is met at 3.5. Were
  // distance counted in lengths of the direction vector, it would come out near 1.17.
  const auto hits = Physics::RaycastAll({0, 0, -1}, {0, 0, 3});  // direction length does not matter
  // Guards the loop, which indexes two tables of four entries by the number of hits.
  ASSERT_EQ(hits.size(), 4u);
  const char* order[] = {"Trigger", "Near", "Far", "Ball"};
  const float distances[] = {3.5f, 5.5f, 10.5f, 15.5f};
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider->GetGameObject().Name(), order[i]);
    EXPECT_NEAR(hits[i].distance, distances[i], kTolerance);
  }
  std::array<engine::RaycastHit, 2> buffer;
  // Four colliders lie on the ray but the buffer holds two: the return value counts the entries
  // written, and those must be the nearest two.
  ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, -1}, Vector3::Forward(), buffer), 2);
  EXPECT_EQ(buffer[1].collider->GetGameObject().Name(), "Near");
}

TEST_F(Raycast, ARayStartingInsideSkipsThatCollider) {
  // z = 5 is the centre of Near, which spans 4.5 to 5.5, so the ray leaves it without reporting a
  // hit and goes on to Far.
  const auto hit = Physics::Raycast({0, 0, 5}, Vector3::Forward());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetGameObject().Name(), "Far");
  // A zero vector has no direction to normalise; the query must report no hit.
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero()).has_value());
  EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Back()).has_value());
}

// Kept apart from the Raycast fixture, whose colliders along +z would stand in front of the
// capsule at z = 10.
class RaycastShapes : public QueryScene {};

TEST_F(RaycastShapes, HitRotatedBoxesAndCapsules) {
  // A unit box turned 45 degrees about y at x = 10: its corner points at the ray.
  Make<BoxCollider>("Diamond", {10, 0, 0}, 0, false, Quaternion::Euler(0, 45, 0));
  // A capsule standing along y at z = 10: radius 0.5, caps' centres at y = +-1.
  auto* capsule = Make<CapsuleCollider>("Post", {0, 0, 10}, 0);
  // The height includes both caps: 3 / 2 - 0.5 puts the cap centres at 1 and the top at 1.5, so a
  // ray down from y = 5 travels 3.5 and one passing at y = 1.6 misses.
  capsule->height = 3.0f;
  struct Row {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    const char* expected;
    float distance;
    Vector3 normal;
  };
  // Half the diagonal of a unit square, and also each component of a unit vector at 45 degrees.
  // The "box face" ray starts 5 units from the centre along that diagonal and meets the face 0.5
  // before it, at 4.5.
  const float half = 0.70710678f;
  const Row rows[] = {
      {"box corner", {0, 0, 0}, Vector3::Right(), "Diamond", 10.0f - half, {-half, 0, half}},
      {"box face", {10.0f - 5.0f * half, 0, -5.0f * half}, {1, 0, 1}, "Diamond", 4.5f, {-half, 0, -half}},
      {"capsule side", {0, 1, 0}, Vector3::Forward(), "Post", 9.5f, {0, 0, -1}},
      {"capsule cap", {0, 5, 10}, Vector3::Down(), "Post", 3.5f, {0, 1, 0}},
      {"past the cap", {0, 1.6f, 0}, Vector3::Forward(), nullptr, 0.0f, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto hit = Physics::Raycast(row.origin, row.direction, 50.0f);
    if (!row.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), row.expected);
    EXPECT_NEAR(hit->distance, row.distance, kTolerance);
    if (std::string(row.name) != "box corner") {  // a corner's normal is one of its faces'
      EXPECT_NEAR(hit->normal.x, row.normal.x, kTolerance);
      EXPECT_NEAR(hit->normal.y, row.normal.y, kTolerance);
      EXPECT_NEAR(hit->normal.z, row.normal.z, kTolerance);
    }
  }
}

class Overlap : public QueryScene {};

TEST_F(Overlap, BoxQueriesFollowTheirRotation) {
  Make<BoxCollider>("East", {2, 0, 0}, 0);
  Make<BoxCollider>("North", {0, 0, 2}, 0);
  // These are half extents: the box reaches 3 along z and covers North's 1.5 to 2.5, and a quarter
  // turn about y swings it onto East.
  const Vector3 longAlongZ{0.1f, 0.1f, 3.0f};
  EXPECT_EQ(Names(Physics::OverlapBox(Vector3::Zero(), longAlongZ)), (std::vector<std::string>{"North"}));
  EXPECT_EQ(Names(Physics::OverlapBox(Vector3::Zero(), longAlongZ, Quaternion::Euler(0, 90, 0))),
            (std::vector<std::string>{"East"}));
  // On the diagonal it passes between the two: their nearest corners, such as (1.5, 0.5) in x and
  // z, are 0.707 from its axis, beyond its half width of 0.1.
  EXPECT_TRUE(Physics::OverlapBox(Vector3::Zero(), longAlongZ, Quaternion::Euler(0, 45, 0)).empty());
}

TEST_F(Overlap, RotatedBoxesTestTheirRealShapeNotTheirBounds) {
  // The turned box's bounds reach 0.707 along x and z, its faces only 0.5 along the diagonal.
  Make<BoxCollider>("Diamond", Vector3::Zero(), 0, false, Quaternion::Euler(0, 45, 0));
  // The query box's nearest corner is (0.6, 0.6), inside the diamond's bounds, but the diamond
  // ends where x + z = 0.707 and the corner has 1.2.
  EXPECT_FALSE(Physics::CheckBox({0.8f, 0, 0.8f}, Vector3::One() * 0.2f));
  // Turned alike, its near face is still 0.43 from the diamond's.
  EXPECT_FALSE(Physics::CheckBox({0.8f, 0, 0.8f}, Vector3::One() * 0.2f, Quaternion::Euler(0, 45, 0)));
  // Here the nearest corner is (0.3, 0.3), whose sum of 0.6 is inside the diamond.
  EXPECT_TRUE(Physics::CheckBox({0.5f, 0, 0.5f}, Vector3::One() * 0.2f));
  EXPECT_TRUE(Physics::CheckBox({0.9f, 0, 0}, Vector3::One() * 0.2f));  // reaches the corner at 0.707
}

TEST_F(Overlap, SpheresMasksTriggersAndFreshColliders) {
  auto* capsule = Make<CapsuleCollider>("Post", {0, 0, 0}, 8);
  capsule->direction = 2;  // lying along z from -0.5 to 0.5 with radius 0.5 (height 2)
  Make<BoxCollider>("Crate", {3, 0, 0}, 9);
  Make<SphereCollider>("Zone", {0, 3, 0}, 10, true);  // created this frame, found before any step
  struct Row {
    const char* name;
    Vector3 center;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
  };
  // Touching counts as overlap: the capsule ends at z = 1 and a sphere at 1.5 with radius 0.5 just
  // reaches it. The crate's corner (3.5, 0.5, 0.5) is 0.1 away on each axis, 0.173 in all, hence
  // radii 0.18 and 0.17. The lists also fix the order: Post comes before Crate although Crate is
  // nearer to (1.5, 1.5, 0), at 1.41 against 1.62.
  const Row rows[] = {
      {"capsule end", {0, 0, 1.5f}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide, {"Post"}},
      {"past the capsule end", {0, 0, 1.51f}, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Collide, {}},
      {"box corner", {3.6f, 0.6f, 0.6f}, 0.18f, Physics::kAllLayers, QueryTriggerInteraction::Collide, {"Crate"}},
      {"off the box corner", {3.6f, 0.6f, 0.6f}, 0.17f, Physics::kAllLayers, QueryTriggerInteraction::Collide, {}},
      {"everything", {1.5f, 1.5f, 0}, 2.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide,
       {"Post", "Crate", "Zone"}},
      {"triggers ignored", {1.5f, 1.5f, 0}, 2.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore,
       {"Post", "Crate"}},
      {"layer 9 only", {1.5f, 1.5f, 0}, 2.0f, 1 << 9, QueryTriggerInteraction::Collide, {"Crate"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Names(Physics::OverlapSphere(row.center, row.radius, row.mask, row.triggers)), row.expected);
    // The yes-or-no query must agree with the listing one for the same arguments.
    EXPECT_EQ(Physics::CheckSphere(row.center, row.radius, row.mask, row.triggers), !row.expected.empty());
  }
  std::array<Collider*, 2> buffer{};
  // Three colliders match, so a buffer of two fills up and the count stops at 2.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 1.5f, 0}, 2.0f, buffer), 2);
  EXPECT_EQ(buffer[0]->GetGameObject().Name(), "Post");
}

TEST_F(Overlap, DisabledCollidersAreNotFound) {
  auto* crate = Make<BoxCollider>("Crate", Vector3::Zero(), 0);
  crate->SetEnabled(false);
  EXPECT_FALSE(Physics::CheckSphere(Vector3::Zero(), 1.0f));
  // Switched back on first, so that the inactive object alone accounts for the miss below;
  // otherwise the ray would meet the crate's face at z = -0.5.
  crate->SetEnabled(true);
  crate->GetGameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::Forward()).has_value());
}

}  // namespace
