#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world pose made from the locals up the chain, parent first, with nothing kept.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();
};

Pose FromScratch(const Transform& transform) {
  if (!transform.Parent()) return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  const Pose parent = FromScratch(*transform.Parent());
  return {parent.position + parent.rotation * Vector3::Scale(parent.scale, transform.LocalPosition()),
          parent.rotation * transform.LocalRotation(), Vector3::Scale(parent.scale, transform.LocalScale())};
}

Vector3 DivideSafe(Vector3 value, Vector3 scale) {
  return {scale.x != 0.0f ? value.x / scale.x : 0.0f, scale.y != 0.0f ? value.y / scale.y : 0.0f,
          scale.z != 0.0f ? value.z / scale.z : 0.0f};
}

// A chain root > middle > leaf and a second root; each step changes one thing and every kept
// value of every transform must then equal the one made from scratch, bit for bit, whether it
// is read top down, bottom up or not at all in between.
class TransformWorldTest : public testing_support::SceneFixture {
 protected:
  TransformWorldTest() {
    root = &GameObject::Create("root")->GetTransform();
    middle = &GameObject::Create("middle", root)->GetTransform();
    leaf = &GameObject::Create("leaf", middle)->GetTransform();
    other = &GameObject::Create("other")->GetTransform();
    root->SetLocalPosition({3.0f, -1.5f, 7.25f});
    middle->SetLocalPosition({0.5f, 0.25f, -2.0f});
    middle->SetLocalRotation(Quaternion::Euler(10.0f, 20.0f, 30.0f));
    leaf->SetLocalPosition({-1.0f, 2.0f, 0.75f});
    other->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 33.0f));
  }

  // The inverse turns hold bit for bit for finite rotations only (NaNs may come out with another
  // sign), so `inverseToo` leaves them out for the others.
  void ExpectFromScratch(Transform& transform, const char* name, bool inverseToo = true) {
    SCOPED_TRACE(name);
    const Pose pose = FromScratch(transform);
    EXPECT_TRUE(Same(transform.Position(), pose.position));
    EXPECT_TRUE(Same(transform.Rotation(), pose.rotation));
    EXPECT_TRUE(Same(transform.LossyScale(), pose.scale));
    const Vector3 point{1.25f, -0.5f, 2.0f};
    EXPECT_TRUE(Same(transform.TransformPoint(point), pose.position + pose.rotation * Vector3::Scale(pose.scale, point)));
    EXPECT_TRUE(Same(transform.TransformDirection(point), pose.rotation * point));
    if (!inverseToo) return;
    EXPECT_TRUE(Same(transform.InverseTransformPoint(point),
                     DivideSafe(Quaternion::Inverse(pose.rotation) * (point - pose.position), pose.scale)));
    EXPECT_TRUE(Same(transform.InverseTransformDirection(point), Quaternion::Inverse(pose.rotation) * point));
  }

  void ExpectAll(bool bottomUp, bool inverseToo = true) {
    Transform* order[] = {root, middle, leaf, other};
    const char* names[] = {"root", "middle", "leaf", "other"};
    for (int i = 0; i < 4; ++i) {
      const int at = bottomUp ? 3 - i : i;
      ExpectFromScratch(*order[at], names[at], inverseToo);
    }
  }

  Transform* root = nullptr;
  Transform* middle = nullptr;
  Transform* leaf = nullptr;
  Transform* other = nullptr;
};

TEST_F(TransformWorldTest, KeptWorldValuesEqualTheChainWorkedOutFromScratchAfterEveryChange) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing yet", [] {}},
      {"root moved", [&] { root->SetPosition({-4.0f, 0.5f, 11.0f}); }},
      {"root turned", [&] { root->SetRotation(Quaternion::Euler(0.0f, 47.0f, 0.0f)); }},
      {"root scaled", [&] { root->SetLocalScale({2.0f, 0.5f, 1.5f}); }},
      {"middle moved in world", [&] { middle->SetPosition({1.0f, 2.0f, 3.0f}); }},
      {"middle turned in world", [&] { middle->SetRotation(Quaternion::Euler(5.0f, -60.0f, 12.0f)); }},
      {"leaf moved locally", [&] { leaf->SetLocalPosition({0.0f, -3.0f, 9.5f}); }},
      {"leaf turned about itself", [&] { leaf->Rotate(Vector3{0.0f, 0.0f, 45.0f}); }},
      {"root and leaf changed together",
       [&] {
         root->SetLocalPosition({0.25f, 0.25f, 0.25f});
         leaf->SetLocalRotation(Quaternion::Euler(80.0f, 0.0f, 0.0f));
       }},
      {"middle moved to the other root", [&] { middle->SetParent(other, true); }},
      {"the other root turned", [&] { other->Rotate(Vector3{15.0f, 0.0f, 0.0f}, engine::Space::World); }},
      {"a zero scale on the way", [&] { middle->SetLocalScale({0.0f, 1.0f, 2.0f}); }},
      {"middle back to the root keeping its local pose", [&] { middle->SetParent(root, false); }},
      {"the old root moved after the leaving", [&] { other->SetPosition({100.0f, 0.0f, 0.0f}); }},
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(changes[i].first);
    changes[i].second();
    ExpectAll(/*bottomUp=*/i % 2 == 1);
  }
}

// The pose written in one call gives the locals of SetPosition then SetRotation, bit for bit, on
// a root, under a turned and scaled parent and under a parent with a zero scale; the subtree is
// marked, so the kept world values below are made again.
TEST_F(TransformWorldTest, PositionAndRotationInOneCallEqualTheTwoCalls) {
  root->SetRotation(Quaternion::Euler(15.0f, -35.0f, 5.0f));
  root->SetLocalScale({2.0f, 0.5f, 1.5f});
  Transform& twinRoot = GameObject::Create("twin root")->GetTransform();
  twinRoot.SetLocalPosition(root->LocalPosition());
  twinRoot.SetLocalRotation(root->LocalRotation());
  twinRoot.SetLocalScale(root->LocalScale());
  Transform& twinMiddle = GameObject::Create("twin middle", &twinRoot)->GetTransform();
  twinMiddle.SetLocalPosition(middle->LocalPosition());
  twinMiddle.SetLocalRotation(middle->LocalRotation());
  Transform& twinLeaf = GameObject::Create("twin leaf", &twinMiddle)->GetTransform();
  twinLeaf.SetLocalPosition(leaf->LocalPosition());
  const Vector3 position{-2.5f, 4.0f, 13.75f};
  const Quaternion rotation = Quaternion::Euler(-20.0f, 70.0f, 3.0f);
  const std::pair<const char*, std::function<void()>> setups[] = {
      {"under a turned, scaled parent", [] {}},
      {"under a parent with a zero scale",
       [&] {
         root->SetLocalScale({0.0f, 1.0f, 2.0f});
         twinRoot.SetLocalScale({0.0f, 1.0f, 2.0f});
       }},
  };
  for (const auto& [name, setup] : setups) {
    SCOPED_TRACE(name);
    setup();
    const std::uint32_t leafVersion = twinLeaf.WorldVersion();  // the subtree fresh, so the marking shows
    middle->SetPosition(position);
    middle->SetRotation(rotation);
    twinMiddle.SetPositionAndRotation(position, rotation);
    EXPECT_TRUE(Same(twinMiddle.LocalPosition(), middle->LocalPosition()));
    EXPECT_TRUE(Same(twinMiddle.LocalRotation(), middle->LocalRotation()));
    EXPECT_NE(twinLeaf.WorldVersion(), leafVersion);
    ExpectFromScratch(twinLeaf, "twin leaf");
    ExpectFromScratch(twinMiddle, "twin middle");
  }
  SCOPED_TRACE("a root");
  const std::uint32_t leafVersion = twinLeaf.WorldVersion();
  twinRoot.SetPositionAndRotation(position, rotation);
  root->SetPosition(position);
  root->SetRotation(rotation);
  EXPECT_TRUE(Same(twinRoot.LocalPosition(), root->LocalPosition()));
  EXPECT_TRUE(Same(twinRoot.LocalRotation(), root->LocalRotation()));
  EXPECT_NE(twinLeaf.WorldVersion(), leafVersion);
  ExpectFromScratch(twinLeaf, "twin leaf");
  ExpectFromScratch(twinRoot, "twin root");
}

// A child whose local rotation changes nothing takes its parent's world rotation, and a child
// turned exactly as its parent takes the parent's axes, where the product gives the same bits.
// Everywhere else the kept values must still be the product's bits: signed zeros in the parent's
// rotation (q * identity turns some -0 into +0), NaN and infinities, local rotations with -0 or
// with a w other than 1, under scales of every sign, also after a move to another parent.
TEST_F(TransformWorldTest, ChildrenTurnedAsTheirParentGetTheBitsOfTheProduct) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Quaternion parents[] = {
      Quaternion::Identity(),
      {0.0f, 0.6f, 0.0f, 0.8f},
      {-0.0f, 0.6f, 0.0f, 0.8f},     // x becomes +0 in the product
      {-0.0f, -0.6f, 0.0f, -0.8f},   // x stays -0 in the product
      {0.0f, -0.0f, -0.0f, -1.0f},
      {-0.0f, -0.0f, -0.0f, -0.0f},
      Quaternion::Euler(10.0f, 20.0f, 30.0f),
      {1e-40f, -1e-40f, 0.5f, 0.8660254f},  // subnormals
      {nan, 0.0f, 0.0f, 1.0f},
      {0.0f, inf, 0.0f, 1.0f},
      {0.0f, 0.0f, -inf, -0.0f},
  };
  const Quaternion locals[] = {
      Quaternion::Identity(),
      {-0.0f, 0.0f, -0.0f, 1.0f},
      {0.0f, 0.0f, 0.0f, -1.0f},
      {0.0f, 0.0f, 0.0f, 1.0000001f},
      {0.0f, 1e-40f, 0.0f, 1.0f},
      Quaternion::Euler(0.0f, 0.0f, 45.0f),
  };
  const Vector3 scales[] = {Vector3::One(), {-2.0f, 0.5f, 1.0f}, {0.0f, 1.0f, -0.0f}};
  int round = 0;
  for (const Quaternion& parent : parents)
    for (const Quaternion& local : locals) {
      SCOPED_TRACE(testing::Message() << "parent " << parent.x << " " << parent.y << " " << parent.z << " "
                                      << parent.w << ", local " << local.x << " " << local.y << " " << local.z
                                      << " " << local.w);
      root->SetLocalRotation(parent);
      root->SetLocalScale(scales[round % 3]);
      middle->SetLocalRotation(local);
      middle->SetLocalScale(scales[(round + 1) % 3]);
      leaf->SetLocalRotation(Quaternion::Identity());
      other->SetLocalRotation(parent);
      const bool finite = std::isfinite(parent.x) && std::isfinite(parent.y) && std::isfinite(parent.z) &&
                          std::isfinite(parent.w);
      ExpectAll(/*bottomUp=*/round % 2 == 1, finite);
      middle->SetParent(round % 2 == 0 ? other : root, /*worldPositionStays=*/false);
      other->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 33.0f));
      ExpectAll(/*bottomUp=*/round % 2 == 0, finite);
      middle->SetParent(root, false);
      ++round;
    }
}

// A cache made from a transform's world values (a collider's shape) is made again when the
// version changes: it must change after any change up the chain and stay while nothing changed.
TEST_F(TransformWorldTest, WorldVersionChangesAfterEveryChangeUpTheChainAndOnlyThen) {
  std::uint32_t seen = leaf->WorldVersion();
  const auto expectNew = [&](const char* what) {
    SCOPED_TRACE(what);
    const std::uint32_t now = leaf->WorldVersion();
    EXPECT_NE(now, seen);
    seen = now;
  };
  EXPECT_EQ(leaf->WorldVersion(), seen);
  (void)root->Position();
  (void)leaf->TransformPoint({1.0f, 1.0f, 1.0f});
  EXPECT_EQ(leaf->WorldVersion(), seen) << "reads change nothing";
  root->SetPosition({1.0f, 0.0f, 0.0f});
  expectNew("root moved");
  (void)middle->Rotation();  // the middle made fresh first
  middle->SetLocalScale({1.0f, 2.0f, 1.0f});
  expectNew("middle scaled");
  root->SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  middle->SetLocalPosition({0.0f, 0.0f, 1.0f});
  expectNew("two changes before a read");
  leaf->SetParent(other, true);
  expectNew("new parent");
  root->SetPosition({5.0f, 5.0f, 5.0f});
  EXPECT_EQ(leaf->WorldVersion(), seen) << "the old chain no longer counts";
  other->SetLocalPosition({0.0f, 1.0f, 0.0f});
  expectNew("new parent moved");
}

}  // namespace
