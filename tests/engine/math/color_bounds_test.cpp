/*
 * Checks the arithmetic of colours, boxes and rectangles against numbers worked out by hand. Most
 * inputs are halves, quarters or whole numbers, which floats hold exactly, so results can be
 * compared with ==. The first box test changes one box step by step, so each expectation there
 * depends on the calls above it.
 */
#include <gtest/gtest.h>

#include "engine/math/math.hpp"
#include "math_test_support.hpp"

namespace engine {
namespace {

TEST(Color, NamedColoursAndOperators) {
  EXPECT_EQ(Color::Yellow(), (Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
  EXPECT_EQ(Color::Clear().a, 0.0f);
  EXPECT_EQ(Color::Gray(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
  // Alpha is added like the other channels: 1 + 1 gives 2. Subtraction and scaling below treat it
  // the same way.
  EXPECT_EQ(Color::Red() + Color::Green(), (Color{1.0f, 1.0f, 0.0f, 2.0f}));  // not clamped
  EXPECT_EQ(Color::White() - Color::Red(), (Color{0.0f, 1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // Channel by channel; both alphas are 1, so the product stays opaque.
  EXPECT_EQ(Color::Yellow() * Color::Gray(),
            (Color{0.5f, 235.0f / 255.0f * 0.5f, 4.0f / 255.0f * 0.5f, 1.0f}));
  EXPECT_NE(Color::Black(), Color::Clear());
}

TEST(Color, LerpClampsT) {
  const Color from{0.0f, 0.0f, 0.0f, 0.0f};
  const Color to{1.0f, 0.5f, 0.25f, 1.0f};
  EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
  EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
  EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), (Color{2.0f, 1.0f, 0.5f, 2.0f}));
}

TEST(Bounds, CentreSizeAndCorners) {
  // The constructor takes the centre and the full size, while the box stores half of it as
  // extents.
  Bounds b(Vector3{1.0f, 2.0f, 3.0f}, Vector3{2.0f, 4.0f, 6.0f});
  EXPECT_EQ(b.extents, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(b.Size(), (Vector3{2.0f, 4.0f, 6.0f}));
  EXPECT_EQ(b.Min(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(b.Max(), (Vector3{2.0f, 4.0f, 6.0f}));
  // The centre is the middle of both corners, on x (-1 + 3) / 2 = 1, and the extent half their
  // distance, (3 + 1) / 2 = 2.
  b.SetMinMax(Vector3{-1.0f, -1.0f, -1.0f}, Vector3{3.0f, 1.0f, 1.0f});
  EXPECT_EQ(b.center, (Vector3{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(b.extents, (Vector3{2.0f, 1.0f, 1.0f}));
  b.SetSize(Vector3{2.0f, 2.0f, 2.0f});
  EXPECT_EQ(b.Min(), (Vector3{0.0f, -1.0f, -1.0f}));
  // The amount is added to the full size, so each side moves out by half of it: 2 + 2 = 4, one
  // unit per side.
  b.Expand(2.0f);
  EXPECT_EQ(b.Size(), (Vector3{4.0f, 4.0f, 4.0f}));
  b.Expand(Vector3{0.0f, 2.0f, 0.0f});
  EXPECT_EQ(b.Size(), (Vector3{4.0f, 6.0f, 4.0f}));
  // Only the upper corner moves. The lower one stays where centre {1, 0, 0} and size {4, 6, 4} had
  // put it, so centre and size both change.
  b.SetMax(Vector3{5.0f, 5.0f, 5.0f});
  EXPECT_EQ(b.Min(), (Vector3{-1.0f, -3.0f, -2.0f}));
  EXPECT_EQ(Bounds{}.Size(), Vector3::Zero());
}

TEST(Bounds, EncapsulateGrowsToHoldPointsAndBoxes) {
  Bounds b(Vector3::Zero(), Vector3::Zero());
  // An empty box still counts as the point at its centre, so the origin stays inside as it grows.
  b.Encapsulate(Vector3{2.0f, -1.0f, 0.0f});
  EXPECT_EQ(b.Min(), (Vector3{0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(b.Max(), (Vector3{2.0f, 0.0f, 0.0f}));
  b.Encapsulate(Vector3{1.0f, -0.5f, 0.0f});  // already inside: no change
  EXPECT_EQ(b.Max(), (Vector3{2.0f, 0.0f, 0.0f}));
  // This box reaches from {-1, -1, 9} to {1, 1, 11}. The result takes the smaller minimum and the
  // larger maximum on each axis, which keeps x = 2 and z = 0 from before.
  b.Encapsulate(Bounds(Vector3{0.0f, 0.0f, 10.0f}, Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(b.Min(), (Vector3{-1.0f, -1.0f, 0.0f}));
  EXPECT_EQ(b.Max(), (Vector3{2.0f, 1.0f, 11.0f}));
}

TEST(Bounds, ContainmentOverlapAndDistance) {
  const Bounds b(Vector3::Zero(), Vector3{2.0f, 2.0f, 2.0f});
  EXPECT_TRUE(b.Contains(Vector3::Zero()));
  EXPECT_TRUE(b.Contains(Vector3{1.0f, 1.0f, 1.0f}));  // corners count
  EXPECT_FALSE(b.Contains(Vector3{1.0001f, 0.0f, 0.0f}));
  EXPECT_TRUE(
      b.Intersects(Bounds(Vector3{2.0f, 0.0f, 0.0f}, Vector3{2.0f, 2.0f, 2.0f})));  // touching
  // This one starts at x = 1.5, beyond the edge at 1; the one before starts exactly at 1 and
  // counts as touching. A gap on one axis is enough to part two boxes.
  EXPECT_FALSE(b.Intersects(Bounds(Vector3{2.5f, 0.0f, 0.0f}, Vector3{2.0f, 2.0f, 2.0f})));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3{0.0f, 0.0f, -3.0f}, Vector3{2.0f, 2.0f, 2.0f})));
  EXPECT_TRUE(
      b.Intersects(Bounds(Vector3{0.5f, 0.5f, 0.5f}, Vector3{0.1f, 0.1f, 0.1f})));  // inside
  EXPECT_EQ(b.ClosestPoint(Vector3{0.5f, -0.5f, 0.0f}), (Vector3{0.5f, -0.5f, 0.0f}));
  // Each axis is clamped on its own: 5 becomes 1, 0.5 stays, -3 becomes -1.
  EXPECT_EQ(b.ClosestPoint(Vector3{5.0f, 0.5f, -3.0f}), (Vector3{1.0f, 0.5f, -1.0f}));
  EXPECT_EQ(b.SqrDistance(Vector3{0.5f, 0.5f, 0.5f}), 0.0f);
  // Squared distance to the nearest face: 4 - 1 = 3, and 3 * 3 = 9.
  EXPECT_EQ(b.SqrDistance(Vector3{4.0f, 0.0f, 0.0f}), 9.0f);
  EXPECT_EQ(b.SqrDistance(Vector3{4.0f, -5.0f, 0.0f}), 25.0f);  // 3^2 + 4^2
}

TEST(BoundsRect, EdgesCentreAndContains) {
  // The last two numbers are width and height, not a second corner: XMax is 10 + 100.
  const Rect r{10.0f, 20.0f, 100.0f, 50.0f};
  EXPECT_EQ(r.XMin(), 10.0f);
  EXPECT_EQ(r.XMax(), 110.0f);
  EXPECT_EQ(r.YMin(), 20.0f);
  EXPECT_EQ(r.YMax(), 70.0f);
  EXPECT_EQ(r.Center(), (Vector2{60.0f, 45.0f}));
  EXPECT_EQ(r.Size(), (Vector2{100.0f, 50.0f}));
  // Unlike Bounds, a rectangle leaves out its upper edges, so a point on the edge shared by two
  // neighbours belongs to just one of them.
  EXPECT_TRUE(r.Contains(Vector2{10.0f, 20.0f}));    // lower edges are in
  EXPECT_FALSE(r.Contains(Vector2{110.0f, 30.0f}));  // upper edges are out
  EXPECT_FALSE(r.Contains(Vector2{50.0f, 70.0f}));
  EXPECT_TRUE(r.Contains(Vector2{109.9f, 69.9f}));
  EXPECT_FALSE(r.Contains(Vector2{9.9f, 30.0f}));
}

}  // namespace
}  // namespace engine
