/*
 * Checks the geometry that movers ride on: lane points, segment lengths and shares of a piece, the
 * rotation and spawn marker at its joint, and the spline through a list of points. Tests that need
 * scene objects or the static Conf values run on the fixture, while the spline and projection
 * tests call static functions and use plain TEST. Pieces are mostly built at the origin with no
 * rotation, so local and world coordinates agree unless a test moves the piece. Exact comparisons
 * mark values that must come out without rounding; the others allow a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/run/track/spline_interpolator.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/run/track/track_element.hpp"
#include "run/support/track_fixture.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::SplineInterpolator;
using game::TrackElement;
namespace Mathf = engine::Mathf;

class TrackElementTest : public run_testing::TrackFixture {};

// Lane centres sit at odd tenths of the road width, from the left edge at minus half: lane 0 at
// -0.4 of the width, lane 2 at 0, lane 4 at +0.4. Three points at z 0, 50 and 100 give two
// segments, so the per-segment lists hold two entries while the points hold three.
TEST_F(TrackElementTest, LaysLanesOutAcrossTheJointsAndMeasuresThem) {
  TrackElement* piece = MakePiece("Straight", {100.0f, 0.0f});
  ASSERT_EQ(piece->trackLane.size(), 5u);
  const float fractions[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  const float half = content::kRoadWidth * 0.5f;
  for (int a = 0; a < 5; ++a) {
    SCOPED_TRACE(a);
    const game::TrackLane& lane = piece->trackLane[static_cast<std::size_t>(a)];
    ASSERT_EQ(lane.points.size(), 3u);
    EXPECT_NEAR(lane.points[0].x, -half + fractions[a] * content::kRoadWidth, 1e-4f);
    EXPECT_NEAR(lane.points[1].z, 50.0f, 1e-4f);
    EXPECT_NEAR(lane.points[2].z, 100.0f, 1e-4f);
    ASSERT_EQ(lane.segmentLength.size(), 2u);
    ASSERT_EQ(lane.percentLimiter.size(), 2u);
    ASSERT_EQ(lane.blocked.size(), 2u);
    EXPECT_NEAR(lane.totalLength, 100.0f, 1e-2f);
    // A share is the part of the lane covered by the end of its segment, here about 50 / 100 =
    // 0.5. The last one has to be 1 with no rounding, or a progress of 1.0 could lie past the
    // final segment.
    EXPECT_EQ(lane.percentLimiter[0], lane.segmentLength[0] / lane.totalLength);
    EXPECT_EQ(lane.percentLimiter[1], 1.0f);  // exactly
    EXPECT_FALSE(lane.blocked[0]);
    EXPECT_FALSE(lane.blocked[1]);
  }
}

// Measuring must cope with a lane that has a single point: there is no pair to span a segment, so
// the share list stays empty too.
TEST_F(TrackElementTest, ANewLaneHasOnePointAndNoSegments) {
  game::TrackLane lane;
  lane.CalculateTrackLength();
  EXPECT_EQ(lane.points.size(), 1u);
  EXPECT_EQ(lane.points[0], Vector3::Zero());
  EXPECT_EQ(lane.SegmentCount(), 0);
  EXPECT_EQ(lane.percentLimiter.size(), 0u);
}

// The turn is positive, so the road bends right and lane 4 lies nearest the centre of the curve.
// Fifteen degrees are about 0.262 radians, so a lane 0.4 of the road width off the middle differs
// from it by roughly 0.105 of that width.
TEST_F(TrackElementTest, MeasuresEachLaneOfATurnAlongItsCurve) {
  TrackElement* piece = MakePiece("Right", {120.0f, 15.0f});
  // The inner (right) lane is shorter than the outer (left) one; the middle lane about the arc.
  EXPECT_LT(piece->trackLane[4].totalLength, piece->trackLane[2].totalLength);
  EXPECT_LT(piece->trackLane[2].totalLength, piece->trackLane[0].totalLength);
  EXPECT_NEAR(piece->trackLane[2].totalLength, 120.0f, 0.5f);
  for (const game::TrackLane& lane : piece->trackLane) EXPECT_EQ(lane.percentLimiter.back(), 1.0f);
}

TEST_F(TrackElementTest, NormalizePathLengthScalesSegmentsAndKeepsShares) {
  TrackElement* piece = MakePiece("Straight", {100.0f, 0.0f});
  // A copy, so the piece keeps its own lengths.
  game::TrackLane lane = piece->trackLane[0];
  const std::vector<float> shares = lane.percentLimiter;
  lane.NormalizePathLength(50.0f);
  EXPECT_EQ(lane.totalLength, 50.0f);
  EXPECT_NEAR(lane.segmentLength[0] + lane.segmentLength[1], 50.0f, 1e-3f);
  // Halving the total from about 100 to 50 halves each segment as well, so their ratios hold and
  // the shares must stay untouched, not merely close.
  EXPECT_EQ(lane.percentLimiter, shares);
}

// The expected yaw is the heading of v plus 90 degrees. With the joint at 180, v is local (10, 0,
// 0) and points to world left, heading 270, which gives 360, or 0. The third row swaps the corners
// to show that local x, not the array index, picks the direction; only a tie falls back on the
// index.
TEST_F(TrackElementTest, TurnJointYawFollowsTheCornerLine) {
  struct Row {
    const char* name;
    float jointYaw;  // turns the corners' local x axis into the world direction of v
    Vector3 corner0;
    Vector3 corner1;
    float yaw;
  };
  // v runs from the corner with the smaller local x to the one with the larger.
  const Row rows[] = {
      {"v along world left", 180.0f, {-5, 0, 0}, {5, 0, 0}, 0.0f},
      {"v along world right", 0.0f, {-5, 0, 0}, {5, 0, 0}, 180.0f},
      {"v along world forward", 270.0f, {5, 0, 0}, {-5, 0, 0}, 90.0f},
      {"v along world back", 90.0f, {-5, 0, 0}, {5, 0, 0}, 270.0f},
      {"tie: corner 0 minus corner 1", 0.0f, {0, 0, 5}, {0, 0, -5}, 90.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::GameObject* joint = engine::GameObject::Create("Joint");
    joint->GetTransform().SetRotation(Quaternion::Euler(0.0f, row.jointYaw, 0.0f));
    auto* helper = joint->AddComponent<game::TerrainHelper>();
    helper->direction = game::TurnDirection::Turn;
    auto corner = [&](const char* name, Vector3 at) {
      engine::GameObject* marker = engine::GameObject::Create(name, &joint->GetTransform());
      marker->GetTransform().SetLocalPosition(at);
      return &marker->GetTransform();
    };
    helper->topCorners[0] = corner("Corner0", row.corner0);
    helper->topCorners[1] = corner("Corner1", row.corner1);
    const Vector3 euler = helper->GetNextRotation().EulerAngles();
    // Compared as an angle difference, because a yaw a hair below 360 is as good as 0.
    EXPECT_NEAR(Mathf::DeltaAngle(euler.y, row.yaw), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(euler.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(euler.z, 0.0f), 0.0f, 1e-3f);
  }
}

TEST_F(TrackElementTest, SpawnMarkerSitsBetweenTheCornersWithTheJointsHeading) {
  TrackElement* piece = MakePiece("Left", {120.0f, -15.0f});
  const game::TerrainHelper& front = *piece->frontHelper.Get();
  const engine::Transform& spawn = *front.spawnTransform.Get();
  EXPECT_EQ(spawn.GetGameObject().Name(), "Spawn");
  const Vector3 c0 = front.topCorners[0]->Position();
  const Vector3 c1 = front.topCorners[1]->Position();
  EXPECT_NEAR(spawn.Position().x, (c0.x + c1.x) / 2.0f, 1e-4f);
  EXPECT_NEAR(spawn.Position().z, (c0.z + c1.z) / 2.0f, 1e-4f);
  // Euler angles read back in the range 0 to 360, so the left turn of -15 shows as 345.
  EXPECT_NEAR(spawn.EulerAngles().y, 345.0f, 1e-3f);
}

// Each added end mirrors the neighbour through the end point: 2p - q = (-2, 2, -1) and 2q - p =
// (7, 2, 11). These two only shape the curve, so Interp at 0 and 1 has to return p and q, not the
// added points.
TEST(SplineInterpolator, TwoPointPathGetsMirroredEnds) {
  const Vector3 p{1.0f, 2.0f, 3.0f};
  const Vector3 q{4.0f, 2.0f, 7.0f};
  const std::vector<Vector3> path{p, q};
  const std::vector<Vector3> control = SplineInterpolator::PathControlPointGenerator(path);
  ASSERT_EQ(control.size(), 4u);
  EXPECT_EQ(control[0], p * 2.0f - q);
  EXPECT_EQ(control[1], p);
  EXPECT_EQ(control[2], q);
  EXPECT_EQ(control[3], q * 2.0f - p);
  EXPECT_EQ(SplineInterpolator::Interp(control, 0.0f), p);
  EXPECT_EQ(SplineInterpolator::Interp(control, 1.0f), q);
}

// The first and last points are equal, which marks the path as closed. The added ends are then the
// neighbours across the seam, loop[2] before the start and loop[1] after the end, so the curve
// passes the seam with one direction instead of a kink.
TEST(SplineInterpolator, ClosedPathWrapsItsEnds) {
  const std::vector<Vector3> loop{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}};
  const std::vector<Vector3> control = SplineInterpolator::PathControlPointGenerator(loop);
  ASSERT_EQ(control.size(), 6u);
  EXPECT_EQ(control[0], loop[2]);
  EXPECT_EQ(control[5], loop[1]);
}

TEST(SplineInterpolator, CatmullRomRunsFromSecondToThirdPoint) {
  const Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 1, 0};
  EXPECT_EQ(SplineInterpolator::CatmullRomSpline(p0, p1, p2, p3, 0.0f), p1);
  EXPECT_EQ(SplineInterpolator::CatmullRomSpline(p0, p1, p2, p3, 1.0f), p2);
}

TEST_F(TrackElementTest, SideVariantsFollowTheLaneTypes) {
  struct Row {
    int left, right;
    bool barriersLeft, barriersRight, bicycleLeft, bicycleRight, brokenLeft, brokenRight;
  };
  const Row rows[] = {
      {1, 1, false, false, true, true, false, false},
      {2, 2, true, true, false, false, true, true},
      {1, 2, false, true, true, false, false, true},
      {0, 3, false, false, false, false, false, false},  // other values hide everything
  };
  TrackElement* piece = MakePiece("Straight", {100.0f, 0.0f});
  // One piece serves all rows, so each call must also hide what the row before it showed. The
  // mixed row 1/2 proves that the sides are chosen independently.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.left) + "/" + std::to_string(row.right));
    game::Conf::leftLaneType = row.left;
    game::Conf::rightLaneType = row.right;
    piece->ApplySideVariants();
    for (const auto& barrier : piece->barriersLeft) EXPECT_EQ(barrier->ActiveSelf(), row.barriersLeft);
    for (const auto& barrier : piece->barriersRight) EXPECT_EQ(barrier->ActiveSelf(), row.barriersRight);
    EXPECT_EQ(piece->bicycleTrack[0]->ActiveSelf(), row.bicycleLeft);
    EXPECT_EQ(piece->bicycleTrack[1]->ActiveSelf(), row.bicycleRight);
    EXPECT_EQ(piece->destroyedTrack[0]->ActiveSelf(), row.brokenLeft);
    EXPECT_EQ(piece->destroyedTrack[1]->ActiveSelf(), row.brokenRight);
  }
}

// The piece is moved after it was built, and the test does not call CalculateWorldPoints itself. A
// yaw of 90 turns the local exit (0, 0, 100) into (100, 0, 0), and adding the position gives (100,
// 0, 500).
TEST_F(TrackElementTest, TrackPointBuildsWorldPointsFromTheCurrentPose) {
  TrackElement* piece = MakePiece("Straight", {100.0f, 0.0f});
  piece->GetTransform().SetPosition({0.0f, 0.0f, 500.0f});
  piece->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  const Vector3 entry = piece->GetTrackPoint(2, 0);
  EXPECT_NEAR(entry.x, 0.0f, 1e-4f);
  EXPECT_NEAR(entry.z, 500.0f, 1e-4f);
  const Vector3 exit = piece->GetTrackPoint(2, 2);
  EXPECT_NEAR(exit.x, 100.0f, 1e-3f);
  EXPECT_NEAR(exit.z, 500.0f, 1e-3f);
}

TEST(TrackElementProjection, ProjectsOntoTheSegmentOrItsNearerEnd) {
  engine::Vector2 at;
  EXPECT_TRUE(TrackElement::GetSegmentPointIntersection({0, 0}, {10, 0}, {4, 3}, at));
  EXPECT_EQ(at, (engine::Vector2{4, 0}));
  EXPECT_FALSE(TrackElement::GetSegmentPointIntersection({0, 0}, {10, 0}, {-2, 3}, at));
  EXPECT_EQ(at, (engine::Vector2{0, 0}));
  EXPECT_FALSE(TrackElement::GetSegmentPointIntersection({0, 0}, {10, 0}, {12, 3}, at));
  EXPECT_EQ(at, (engine::Vector2{10, 0}));
  // The point lies on the extended line, so a distance to the line would be 0; 2 shows that it is
  // taken to the end at (10, 0).
  EXPECT_FLOAT_EQ(TrackElement::GetDistanceToSegment({0, 0}, {10, 0}, {12, 0}), 2.0f);
}

}  // namespace
