/*
 * Checks lane geometry and movement on a TrackPath built from four linked checkpoints. The fixture
 * fills the edge list by hand and the first Step() links the checkpoints; lane queries return -1
 * before that. The tests then ask for closest lanes, follow points and spline positions, and move
 * a cursor over segment borders, first with the loop closed and then open. Expected curve points
 * come from the same Catmull-Rom function, so what is tested is the choice of neighbours and
 * progress.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/track/spline_interpolator.hpp"
#include "src/run/track/track_path.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Vector3;
using game::Checkpoint;
using game::PathEdge;
using game::TrackPath;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A square loop of four checkpoints, driven +z, +x, −z, −x, with three lanes 4 apart across x.
class TrackPathTest : public testing_support::SceneFixture {
 protected:
  TrackPathTest() {
    engine::GameObject* root = engine::GameObject::Create("Path");
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* node = engine::GameObject::Create("CP" + std::to_string(i), &root->GetTransform());
      node->GetTransform().SetPosition(corners[i]);
      checkpoints.push_back(node->AddComponent<Checkpoint>());
      checkpoints.back()->SetupLanes(3);
    }
    path = root->AddComponent<TrackPath>();
    path->laneCount = 3;
    for (int i = 0; i < 4; ++i) {
      // The third node is the previous checkpoint: i + 3 is one step back modulo 4, so edge 0 runs
      // from CP0 to CP1 and has CP3 behind it.
      PathEdge edge(&Node(i), &Node(i + 1), &Node(i + 3));
      edge.direction = (corners[(i + 1) % 4] - corners[i]).Normalized();
      path->path.push_back(edge);
    }
  }
  engine::GameObject& Node(int i) { return checkpoints[static_cast<std::size_t>(i % 4)]->GetGameObject(); }
  Vector3 Lane(int checkpoint, int lane) { return checkpoints[static_cast<std::size_t>(checkpoint % 4)]->lanes[lane]; }

  std::vector<Checkpoint*> checkpoints;
  TrackPath* path = nullptr;
};

TEST_F(TrackPathTest, LanesRunFromTheRightAndTheCheckpointsLink) {
  EXPECT_EQ(checkpoints[0]->lanes, (std::vector<Vector3>{{4, 0, 0}, {0, 0, 0}, {-4, 0, 0}}));
  EXPECT_EQ(path->FindClosestLane({4, 0, 50}), -1);  // not linked yet
  Step();
  EXPECT_TRUE(path->checkPointsReady);
  EXPECT_EQ(checkpoints[0]->prevCheckpoint.Get(), checkpoints[3]);
  EXPECT_EQ(checkpoints[0]->nextCheckpoint.Get(), checkpoints[1]);
  EXPECT_EQ(checkpoints[2]->prevCheckpoint.Get(), checkpoints[1]);
  // Lane 0 lies at x = 4 and lane 2 at x = -4, so 3 is nearest to the first and -5 to the last.
  EXPECT_EQ(path->FindClosestLane({3, 0, 50}), 0);
  EXPECT_EQ(path->FindClosestLane({-5, 0, 50}), 2);
  EXPECT_EQ(path->path[0].ToString(), "[PathEdge] CP0 CP1 CP3");
  EXPECT_EQ(PathEdge(&Node(0), nullptr).ToString(), "[PathEdge] CP0 null null");
  EXPECT_EQ(path->GetCheckpointIndex(checkpoints[2]), 2);
  EXPECT_EQ(path->GetCheckpointByName("CP3"), checkpoints[3]);
  EXPECT_EQ(path->GetCheckpointByName("cp3"), nullptr);

  path->path.clear();
  EXPECT_EQ(path->FindClosestLane({3, 0, 50}), -1);  // no edges
}

TEST_F(TrackPathTest, DistancesInnerLanesAndFollowPoints) {
  Step();
  Vector3 direction;
  // Height is left out of the distance: 10 across and 5 up still gives 10. The direction points
  // from the position toward the lane.
  EXPECT_FLOAT_EQ(path->DistanceFromLane({10, 5, 50}, 1, checkpoints[1], direction), 10.0f);
  EXPECT_EQ(direction, Vector3(-1, 0, 0));
  // The largest float makes a missing checkpoint lose a comparison for the nearest lane.
  EXPECT_EQ(path->DistanceFromLane({10, 0, 50}, 1, nullptr, direction), std::numeric_limits<float>::max());
  EXPECT_EQ(direction, Vector3::Zero());

  EXPECT_EQ(path->GetNextInnerLane(1, checkpoints[1]), 0);  // a right turn: the right lane is inside
  EXPECT_EQ(path->GetNextInnerLane(0, checkpoints[1]), 0);
  path->path[1].direction = {0, 0, 1};  // straight on
  EXPECT_EQ(path->GetNextInnerLane(1, checkpoints[1]), 1);
  path->path[1].direction = {1, 0, 0};

  using game::SplineInterpolator;
  Vector3 intersection;
  Vector3 edgeDirection;
  // The edge is 100 long, so z = 10 plus 20 ahead is progress 0.3. The intersection keeps the
  // height of the given point.
  const Vector3 near = path->GetFollowPoint({0, 2, 10}, 1, 1, 0, checkpoints[1], 20, intersection, edgeDirection);
  ExpectNear(intersection, {0, 2, 10});
  EXPECT_EQ(edgeDirection, Vector3(0, 0, 1));
  ExpectNear(near, SplineInterpolator::CatmullRomSpline(Lane(3, 1), Lane(0, 1), Lane(1, 1), Lane(2, 1), 0.3f));

  // 90 plus 20 passes the edge's end by 10, so the point lies at 0.1 of the next edge and the four
  // control points move on by one.
  const Vector3 beyond = path->GetFollowPoint({0, 0, 90}, 1, 1, 0, checkpoints[1], 20, intersection, edgeDirection);
  EXPECT_EQ(edgeDirection, Vector3(1, 0, 0));
  ExpectNear(beyond, SplineInterpolator::CatmullRomSpline(Lane(0, 1), Lane(1, 1), Lane(2, 1), Lane(3, 1), 0.1f));

  EXPECT_EQ(path->GetFollowPoint({0, 0, 90}, 1, 1, 0, nullptr, 20, intersection, edgeDirection), Vector3::Zero());
  EXPECT_EQ(intersection, Vector3::Zero());
}

TEST_F(TrackPathTest, AClosedPathWrapsAndAnOpenOneEndsBeforeItsLastEdge) {
  Step();
  ExpectNear(path->GetPosition(1, 0, 0.0f), Lane(0, 1));
  ExpectNear(path->GetPosition(1, 3, 1.0f), Lane(0, 1));  // the last edge closes the loop
  EXPECT_EQ(path->GetPosition(1, 4, 0.5f), Vector3::Zero());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no edge 4"));

  auto* cursor = engine::GameObject::Create("Cursor")->AddComponent<game::PositionOnTrack>();
  cursor->path = path;
  cursor->segment = 3;
  cursor->progress = 0.5f;
  // 0.5 + 0.75 = 1.25, which carries one segment over; segment 3 is the last, so the cursor lands
  // on 0 with 0.25 left.
  cursor->IncreaseProgress(0.75f);
  EXPECT_EQ(cursor->segment, 0);
  EXPECT_FLOAT_EQ(cursor->progress, 0.25f);

  path->splineClose = false;
  // The open ends continue the edge's line: the first and the last drivable edge mirror their
  // missing neighbour.
  const Vector3 mirrored = Lane(0, 1) * 2.0f - Lane(1, 1);
  ExpectNear(path->GetPosition(1, 0, 0.5f),
             game::SplineInterpolator::CatmullRomSpline(mirrored, Lane(0, 1), Lane(1, 1), Lane(2, 1), 0.5f));
  ExpectNear(path->GetPosition(1, 2, 1.0f), Lane(3, 1));
  cursor->segment = 2;
  cursor->progress = 0.0f;
  // Progress 1.5 leaves segment 2, the last drivable one on an open path, so the cursor wraps to
  // the start instead of entering the closing edge.
  cursor->IncreaseProgress(1.5f);
  EXPECT_EQ(cursor->segment, 0);  // three drivable edges

  path->path.clear();
  cursor->segment = 2;
  cursor->IncreaseProgress(2.0f);
  EXPECT_EQ(cursor->segment, 0);  // nothing to drive
}

}  // namespace
