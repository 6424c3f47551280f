#include "engine/physics/world_shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using engine::Quaternion;
using engine::Vector3;
using namespace engine::physics_detail;

// The separating-axis test of two boxes one axis at a time, term by term: the engine's test must
// give its answer for every pair, to the last bit of rounding.
bool BoxesOverlapAxisByAxis(const WorldShape& a, const WorldShape& b) {
  constexpr float kEpsilon = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axes[static_cast<std::size_t>(i)], b.axes[static_cast<std::size_t>(j)]);
      absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
    }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ea[i] + (eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2])) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        (ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j]) + eb[j])
      return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  return true;
}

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

// Pairs at the very distance where they start to touch (found by bisection with the reference
// test), a few steps of rounding either side of it, with turned, shared and axis-aligned axes,
// flat boxes and non-finite centres.
TEST(PhysicsShapes, BoxTestAgreesWithTheAxisByAxisTestAtEveryDistance) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_real_distribution<float> size(0.0f, 3.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto rotation = [&](int style) {
    if (style == 0) return Quaternion::Identity();
    if (style == 1) return Quaternion::Euler(0, angle(random), 0);  // cars on a road: heading only
    return Quaternion::Euler(angle(random), angle(random), angle(random));
  };
  int touching = 0;
  int apart = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const Quaternion ra = rotation(trial % 3);
    const Quaternion rb = trial % 4 == 0 ? ra : rotation((trial / 3) % 3);  // a quarter share their axes
    const Vector3 ha{size(random), size(random), trial % 7 == 0 ? 0.0f : size(random)};
    const Vector3 hb{size(random), size(random), size(random)};
    const Vector3 from{unit(random) * 50, unit(random) * 5, unit(random) * 50};
    const Vector3 direction = Vector3{unit(random), unit(random) * 0.3f, unit(random)}.Normalized();
    auto at = [&](float distance) { return MakeBox(from + direction * distance, rb, hb); };
    const WorldShape a = MakeBox(from, ra, ha);
    float near = 0.0f;  // touching at `near`, apart at `far`
    float far = 20.0f;
    if (!BoxesOverlapAxisByAxis(a, at(near)) || BoxesOverlapAxisByAxis(a, at(far))) continue;
    for (int step = 0; step < 60; ++step) {
      const float middle = (near + far) * 0.5f;
      (BoxesOverlapAxisByAxis(a, at(middle)) ? near : far) = middle;
    }
    for (float distance = near, k = 0; k < 4; ++k, distance = std::nextafter(distance, 0.0f)) {
      for (const float each : {distance, far + (far - distance)}) {
        const WorldShape b = at(each);
        const bool expected = BoxesOverlapAxisByAxis(a, b);
        (expected ? touching : apart) += 1;
        ASSERT_EQ(OverlapsWithinBounds(a, b), expected) << "trial " << trial << " at " << each;
        ASSERT_EQ(OverlapsWithinBounds(b, a), BoxesOverlapAxisByAxis(b, a)) << "trial " << trial << " at " << each;
      }
    }
  }
  EXPECT_GT(touching, 1000);  // the comparison ran on both sides of the edge
  EXPECT_GT(apart, 1000);
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Vector3 centre : {Vector3{infinity, 0, 0}, Vector3{nan, 0, 0}, Vector3{0, -infinity, nan}}) {
    const WorldShape a = MakeBox({0, 0, 0}, Quaternion::Euler(10, 20, 30), {1, 1, 1});
    const WorldShape b = MakeBox(centre, Quaternion::Euler(0, 45, 0), {1, 2, 1});
    EXPECT_EQ(OverlapsWithinBounds(a, b), BoxesOverlapAxisByAxis(a, b));
    EXPECT_EQ(OverlapsWithinBounds(b, a), BoxesOverlapAxisByAxis(b, a));
  }
}
