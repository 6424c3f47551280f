#include "engine/physics/world_shape.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;
using namespace engine::physics_detail;

TEST(PhysicsShapes, OverlapTestsAreExactAtTheirEdges) {
  struct Row {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlaps;
  };
  const Quaternion tilt = Quaternion::Euler(20, 30, 10);
  const Row rows[] = {
      {"spheres touching", MakeSphere({0, 0, 0}, 1), MakeSphere({2, 0, 0}, 1), true},
      {"spheres apart", MakeSphere({0, 0, 0}, 1), MakeSphere({2.001f, 0, 0}, 1), false},
      {"capsules crossing", MakeCapsule({-2, 0, 0}, {2, 0, 0}, 0.5f), MakeCapsule({0, 0.9f, -2}, {0, 0.9f, 2}, 0.5f),
       true},
      {"capsules passing", MakeCapsule({-2, 0, 0}, {2, 0, 0}, 0.5f), MakeCapsule({0, 1.1f, -2}, {0, 1.1f, 2}, 0.5f),
       false},
      {"sphere at a box corner", MakeBox({0, 0, 0}, {}, {1, 1, 1}), MakeSphere({1.5f, 1.5f, 1.5f}, 0.87f), true},
      {"sphere off a box corner", MakeBox({0, 0, 0}, {}, {1, 1, 1}), MakeSphere({1.5f, 1.5f, 1.5f}, 0.86f), false},
      // The capsule lies flat along x + z = c beside the box's vertical edge at (1, y, 1), which is
      // (c - 2) / sqrt 2 away: 0.297 for c = 2.42, 0.304 for c = 2.43.
      {"capsule beside a box edge", MakeBox({0, 0, 0}, {}, {1, 1, 1}), MakeCapsule({3, 0, -0.58f}, {-1, 0, 3.42f}, 0.3f),
       true},
      {"capsule clear of a box edge", MakeBox({0, 0, 0}, {}, {1, 1, 1}),
       MakeCapsule({3, 0, -0.57f}, {-1, 0, 3.43f}, 0.3f), false},
      // Two boxes whose nearest edges cross at right angles; the whole pair is turned, so their
      // bounds overlap and only the edge-by-edge axis separates them (they touch at 2 * sqrt 2).
      {"boxes edge to edge apart", MakeBox({0, 0, 0}, tilt * Quaternion::Euler(0, 45, 0), {1, 1, 1}),
       MakeBox(tilt * Vector3{2.9f, 0, 0}, tilt * Quaternion::Euler(0, 0, 45), {1, 1, 1}), false},
      {"boxes edge to edge touching", MakeBox({0, 0, 0}, tilt * Quaternion::Euler(0, 45, 0), {1, 1, 1}),
       MakeBox(tilt * Vector3{2.8f, 0, 0}, tilt * Quaternion::Euler(0, 0, 45), {1, 1, 1}), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Overlaps(row.a, row.b), row.overlaps);
    EXPECT_EQ(Overlaps(row.b, row.a), row.overlaps);
    if (row.a.kind == ShapeKind::Box && row.b.kind == ShapeKind::Box) {
      EXPECT_TRUE(row.a.bounds.Intersects(row.b.bounds));  // the bounds alone cannot tell
    }
  }
}

TEST(PhysicsShapes, ContactNormalsPointFromTheSecondShapeToTheFirst) {
  const auto spheres = EstimateContact(MakeSphere({0, 0, 0}, 1), MakeSphere({1.5f, 0, 0}, 1));
  EXPECT_EQ(spheres.normal, (Vector3{-1, 0, 0}));
  EXPECT_NEAR(spheres.separation, -0.5f, 1e-6f);
  EXPECT_NEAR(spheres.point.x, 0.75f, 1e-6f);
  const auto ballOnBox = EstimateContact(MakeSphere({0, 1.4f, 0}, 0.5f), MakeBox({0, 0, 0}, {}, {2, 1, 2}));
  EXPECT_EQ(ballOnBox.normal, (Vector3{0, 1, 0}));
  EXPECT_NEAR(ballOnBox.separation, -0.1f, 1e-6f);
  EXPECT_NEAR(ballOnBox.point.y, 1.0f, 1e-6f);
}

}  // namespace
