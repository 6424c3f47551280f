#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/track/position_on_track_element.hpp"
#include "run/support/track_fixture.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;
using game::PositionOnTrackElement;
using game::TrackElement;

// Exposes the seconds left of a lane change.
class ProbePosition : public PositionOnTrackElement {
 public:
  float ChangeLaneTime() const { return changeLaneTime; }
};

// Bit patterns, so that a sign of zero or a NaN that differs shows.
std::array<std::uint32_t, 3> Bits(Vector3 v) {
  return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}
std::array<std::uint32_t, 4> Bits(Quaternion q) {
  return {std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
          std::bit_cast<std::uint32_t>(q.w)};
}

class PositionOnTrackTest : public run_testing::TrackFixture {
 protected:
  ProbePosition& MakePosition(TrackElement* piece, int laneIndex, float atProgress) {
    auto* position = engine::GameObject::Create("Mover")->AddComponent<ProbePosition>();
    position->currentElement = piece;
    position->lane = laneIndex;
    position->targetLane = laneIndex;
    position->progress = atProgress;
    position->UpdateProgress();
    return *position;
  }
  // Lane centres of a straight piece along world x.
  static float LaneX(int laneIndex) {
    return -content::kRoadWidth * 0.5f + (2.0f * static_cast<float>(laneIndex) + 1.0f) / 10.0f * content::kRoadWidth;
  }
};

TEST_F(PositionOnTrackTest, DrivesAcrossLinkedStraightAndCurvedPiecesContinuously) {
  const std::vector<content::PieceShape> shapes{{120, 0}, {120, -15}, {120, 15}, {100, 0}, {120, 15},
                                                {120, 15}, {120, -15}, {120, 0}};
  const std::vector<TrackElement*> chain = MakeChain(shapes);
  ProbePosition& position = MakePosition(chain[0], 2, 0.0f);
  constexpr float kSpeed = 100.0f;
  constexpr float kStep = 0.02f;
  Vector3 previous = position.GetPosition(position.lane, position.progress);
  Quaternion previousHeading = position.GetRotation(position.progress);
  std::vector<const TrackElement*> visited{chain[0]};
  int steps = 0;
  while (position.currentElement && steps < 10000) {
    position.IncreaseDistance(kSpeed * kStep, 8);
    if (!position.currentElement) break;
    ++steps;
    const Vector3 at = position.GetPosition(position.lane, position.progress);
    const Quaternion heading = position.GetRotation(position.progress);
    if (visited.back() != position.currentElement.Get()) visited.push_back(position.currentElement.Get());
    SCOPED_TRACE("step " + std::to_string(steps));
    const float moved = Vector3::Distance(previous, at);
    // Within a few per cent: the curve's parameter speed varies a little where segments of
    // different length meet; a jump between pieces would be metres.
    ASSERT_NEAR(moved, kSpeed * kStep, 0.2f);
    // A joint that broke the curve would turn the heading by 7.5 to 15 degrees at once (half the
    // turn of each piece meeting there); the spline spreads that over the segments around the
    // joint. The look switches from ahead to behind past 0.95 of a segment, a small step of its
    // own where the curve bends most.
    ASSERT_LT(Quaternion::Angle(previousHeading, heading), 3.0f);
    // The heading (a look a little ahead) points where the position goes.
    ASSERT_LT(Vector3::Angle(heading * Vector3::Forward(), at - previous), 2.0f);
    previous = at;
    previousHeading = heading;
  }
  EXPECT_EQ(visited, std::vector<const TrackElement*>(chain.begin(), chain.end()));
  // The road turned left 30 degrees and right 45 over the chain.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(previousHeading.EulerAngles().y, 15.0f), 0.0f, 1.0f);
}

TEST_F(PositionOnTrackTest, SegmentLookupAtAShareBoundaryGivesTheEarlierSegment) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 15}});
  ProbePosition& position = MakePosition(chain[0], 2, 0.0f);
  EXPECT_EQ(position.segment, 0);
  EXPECT_EQ(position.segmentProgress, 0.0f);
  const game::TrackLane& lane = chain[0]->trackLane[2];
  position.progress = lane.percentLimiter[0];
  position.UpdateProgress();
  EXPECT_EQ(position.segment, 0);
  EXPECT_EQ(position.segmentProgress, 1.0f);
  // One level is enough to pass the boundary and go on: the step over it uses none.
  position.IncreaseDistance(3.0f, 1);
  EXPECT_EQ(position.segment, 1);
  EXPECT_NEAR(position.segmentProgress, 3.0f / lane.segmentLength[1], 1e-6f);
}

TEST_F(PositionOnTrackTest, AdvanceCrossesAtMostEightSegmentEnds) {
  const std::vector<TrackElement*> chain = MakeChain(std::vector<content::PieceShape>(6, {100, 0}));
  ProbePosition& position = MakePosition(chain[0], 2, 0.0f);
  position.IncreaseDistance(10000.0f, 8);
  // Two segments per piece: eight ends lead to the start of the fifth piece.
  EXPECT_EQ(position.currentElement.Get(), chain[4]);
  EXPECT_EQ(position.segment, 0);
  EXPECT_EQ(position.progress, 0.0f);
}

TEST_F(PositionOnTrackTest, OncomingTrafficMovesOntoThePreviousPieceEnd) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}, {100, 0}});
  ProbePosition& position = MakePosition(chain[1], 1, 0.1f);
  position.oppositeTraffic = true;
  position.UpdateProgress();
  const float rest = chain[1]->trackLane[1].segmentLength[0] * position.segmentProgress;
  position.IncreaseDistance(rest + 5.0f, 1);
  EXPECT_EQ(position.currentElement.Get(), chain[0]);
  EXPECT_EQ(position.segment, 1);
  EXPECT_EQ(position.segmentProgress, 1.0f);
  EXPECT_EQ(position.progress, 1.0f);
  // Backward heading: oncoming traffic faces against the lane.
  EXPECT_NEAR((position.GetRotation(0.5f) * Vector3::Forward()).z, -1.0f, 1e-4f);
}

TEST_F(PositionOnTrackTest, TheChainEndEmptiesThePiece) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}, {100, 0}});
  ProbePosition& forward = MakePosition(chain[1], 2, 0.9f);
  forward.IncreaseDistance(50.0f, 8);
  EXPECT_FALSE(forward.currentElement);
  ProbePosition& backward = MakePosition(chain[0], 1, 0.1f);
  backward.oppositeTraffic = true;
  backward.IncreaseDistance(50.0f, 8);
  EXPECT_FALSE(backward.currentElement);
}

TEST_F(PositionOnTrackTest, LaneChangeCompletesOnTheEleventhStepInSinglePrecision) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}});
  ProbePosition& position = MakePosition(chain[0], 2, 0.3f);
  ASSERT_TRUE(position.ChangeToLeftLane());
  EXPECT_EQ(position.lane, 2);
  EXPECT_EQ(position.targetLane, 1);
  EXPECT_EQ(position.DistanceToTargetLane(), 1.0f);
  Vector3 at;
  for (int step = 1; step <= 10; ++step) {
    at = position.GetPosition(position.lane, position.progress);
    ASSERT_EQ(position.lane, 2) << "step " << step;
  }
  // Ten steps of 0.02 s leave a residue just above 0: on the target line, not yet on the lane.
  EXPECT_GT(position.ChangeLaneTime(), 0.0f);
  EXPECT_LT(position.ChangeLaneTime(), 1e-6f);
  EXPECT_NEAR(at.x, LaneX(1), 1e-4f);
  at = position.GetPosition(position.lane, position.progress);
  EXPECT_EQ(position.lane, 1);
  EXPECT_EQ(position.ChangeLaneTime(), 0.0f);
  EXPECT_NEAR(at.x, LaneX(1), 1e-5f);
}

TEST_F(PositionOnTrackTest, TurningBackHalfwayContinuesWithoutAJump) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}});
  ProbePosition& position = MakePosition(chain[0], 2, 0.3f);
  ASSERT_TRUE(position.ChangeToLeftLane());
  std::vector<float> xs;
  for (int step = 0; step < 5; ++step) xs.push_back(position.GetPosition(position.lane, position.progress).x);
  EXPECT_NEAR(xs.back(), (LaneX(1) + LaneX(2)) * 0.5f, 1e-3f);
  ASSERT_TRUE(position.ChangeToRightLane());
  EXPECT_EQ(position.lane, 1);
  EXPECT_EQ(position.targetLane, 2);
  EXPECT_NEAR(position.ChangeLaneTime(), 0.1f, 1e-6f);
  const float next = position.GetPosition(position.lane, position.progress).x;
  EXPECT_NEAR(next, xs[3], 1e-3f);  // retraces the way it came, one step back
  int steps = 1;
  while (position.lane != position.targetLane && steps < 20) {
    position.GetPosition(position.lane, position.progress);
    ++steps;
  }
  EXPECT_GE(steps, 5);
  EXPECT_LE(steps, 6);
  EXPECT_NEAR(position.GetPosition(position.lane, position.progress).x, LaneX(2), 1e-4f);
}

TEST_F(PositionOnTrackTest, LaneChangesAreRefusedAtTheEdgesAndIntoBlockedSegments) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}});
  ProbePosition& left = MakePosition(chain[0], 0, 0.2f);
  EXPECT_FALSE(left.ChangeToLeftLane());
  EXPECT_EQ(left.targetLane, 0);
  ProbePosition& right = MakePosition(chain[0], 4, 0.2f);
  EXPECT_FALSE(right.ChangeToRightLane());
  EXPECT_EQ(right.targetLane, 4);
  EXPECT_FALSE(MakePosition(nullptr, 2, 0.2f).ChangeToLeftLane());

  chain[0]->trackLane[1].blocked[0] = true;
  ProbePosition& blocked = MakePosition(chain[0], 2, 0.2f);
  EXPECT_FALSE(blocked.ChangeToLeftLane());
  EXPECT_EQ(blocked.DistanceToTargetLane(), 0.0f);
  blocked.progress = 0.8f;  // the second segment is open
  EXPECT_TRUE(blocked.ChangeToLeftLane());
}

TEST_F(PositionOnTrackTest, PlayersBikeRidesTheMidpointLineAndNeverCompletes) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}});
  ProbePosition& position = MakePosition(chain[0], 1, 0.4f);
  position.playerCar = true;
  position.targetLane = 2;
  for (int step = 0; step < 30; ++step) {
    const Vector3 at = position.GetPosition(position.lane, position.progress);
    ASSERT_NEAR(at.x, (LaneX(1) + LaneX(2)) * 0.5f, 1e-4f);
  }
  EXPECT_EQ(position.lane, 1);
  EXPECT_EQ(position.ChangeLaneTime(), 0.0f);
}

TEST_F(PositionOnTrackTest, NearASegmentEndTheHeadingLooksBehind) {
  const std::vector<TrackElement*> chain = MakeChain({{120, 15}});
  ProbePosition& position = MakePosition(chain[0], 2, 0.0f);
  const float share = chain[0]->trackLane[2].percentLimiter[0];
  position.progress = share * 0.99f;
  float sp = 0.0f;
  ASSERT_EQ(position.GetSegmentFromProgress(2, 2, position.progress, sp), 0);
  ASSERT_GT(sp, 0.95f);
  const Vector3 behind = position.GetPosition(2, 2, 0, sp - 0.05f);
  const Vector3 here = position.GetPosition(2, 2, 0, sp);
  EXPECT_EQ(position.GetRotation(position.progress), Quaternion::LookRotation(here - behind));
}

TEST_F(PositionOnTrackTest, AFailedLookupIsLoggedAndEndsTheRoadForTheMover) {
  const std::vector<TrackElement*> chain = MakeChain({{100, 0}});
  ProbePosition& position = MakePosition(chain[0], 7, 0.5f);  // the piece has five lanes
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetsegmentFromProgress fail 0.5"));
  position.IncreaseDistance(1.0f, 8);
  EXPECT_FALSE(position.currentElement);
}

// GetPose shares the segment lookups and curve points of GetPosition(lane, progress) and
// GetRotation(progress): twin movers, one asking each way, must agree bit for bit at every step,
// on every path through the two (with and against the lane, lane changes that complete, the
// player's midpoint line, beside a lane whose points on the first three pieces all coincide (no
// direction), lookups that
// place the two lanes differently, no lane at all).
TEST_F(PositionOnTrackTest, PoseAgreesBitForBitWithPositionThenRotation) {
  struct Case {
    const char* name;
    int lane;
    int targetLane;
    bool oppositeTraffic;
    bool playerCar;
    float startProgress;
    int changeAtStep;  // a lane change to the left starts before this step (-1: none)
    int flatLane = -1;  // this lane's world points on the first three pieces all coincide (-1: none)
  };
  const std::vector<Case> cases{
      {"with the lane", 2, 2, false, false, 0.0f, -1},
      {"against the lane", 1, 1, true, false, 1.0f, -1},
      {"lane changes that complete", 3, 3, false, false, 0.1f, 7},
      {"oncoming lane change", 3, 3, true, false, 0.9f, 3},
      {"player's midpoint line", 1, 2, false, true, 0.0f, -1},
      {"player's midpoint line beside a lane without direction", 1, 2, false, true, 0.0f, -1, 2},
      {"a lane the pieces lack", 7, 7, false, false, 0.5f, -1},
  };
  const std::vector<content::PieceShape> shapes{{120, 0}, {120, -15}, {100, 15}, {120, 15}, {120, 0}};
  const std::vector<TrackElement*> chain = MakeChain(shapes);
  // The shares of lane 1 on the third piece no longer match the other lanes': a lookup measured on
  // lane 1 and compared with the shares of lane 2 places some progress in another segment than
  // lane 1's own lookup does.
  chain[2]->trackLane[1].percentLimiter[0] = 0.6f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::vector<Vector3>, 3> flatSaved;
    if (c.flatLane >= 0) {
      const Vector3 spot = chain[1]->trackLane[static_cast<std::size_t>(c.flatLane)].worldPoints.front();
      for (std::size_t i = 0; i < flatSaved.size(); ++i) {
        std::vector<Vector3>& points = chain[i]->trackLane[static_cast<std::size_t>(c.flatLane)].worldPoints;
        flatSaved[i] = points;
        for (Vector3& point : points) point = spot;
      }
    }
    const std::size_t start = c.oppositeTraffic ? chain.size() - 1 : 0;
    std::array<ProbePosition*, 2> twins{};
    for (ProbePosition*& twin : twins) {
      twin = &MakePosition(chain[start], c.lane, c.startProgress);
      twin->targetLane = c.targetLane;
      twin->oppositeTraffic = c.oppositeTraffic;
      twin->playerCar = c.playerCar;
      twin->speed = 60.0f;
    }
    ProbePosition& pose = *twins[0];
    ProbePosition& split = *twins[1];
    for (int step = 0; step < 400 && pose.currentElement; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      if (step % 40 == c.changeAtStep) {
        for (ProbePosition* twin : twins) {
          if (!twin->ChangeToLeftLane()) twin->ChangeToRightLane();
        }
      }
      Vector3 position;
      Quaternion rotation;
      pose.GetPose(position, rotation);
      const Vector3 splitPosition = split.GetPosition(split.lane, split.progress);
      const Quaternion splitRotation = split.GetRotation(split.progress);
      ASSERT_EQ(Bits(position), Bits(splitPosition));
      ASSERT_EQ(Bits(rotation), Bits(splitRotation));
      ASSERT_EQ(Bits(pose.lastPosition), Bits(split.lastPosition));
      ASSERT_EQ(pose.lane, split.lane);
      ASSERT_EQ(pose.targetLane, split.targetLane);
      ASSERT_EQ(pose.segment, split.segment);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(pose.ChangeLaneTime()),
                std::bit_cast<std::uint32_t>(split.ChangeLaneTime()));
      for (ProbePosition* twin : twins) twin->IncreaseDistance(0.02f * twin->speed, 8);
      ASSERT_EQ(pose.currentElement.Get(), split.currentElement.Get());
      ASSERT_EQ(std::bit_cast<std::uint32_t>(pose.progress), std::bit_cast<std::uint32_t>(split.progress));
    }
    if (c.flatLane >= 0)
      for (std::size_t i = 0; i < flatSaved.size(); ++i)
        chain[i]->trackLane[static_cast<std::size_t>(c.flatLane)].worldPoints = flatSaved[i];
  }
}

// Off the road the pose is the last one, as each query alone would give, and logs as they do.
TEST_F(PositionOnTrackTest, PoseWithoutAPieceKeepsTheLastPositionAndLogsBothLookups) {
  ProbePosition& position = MakePosition(nullptr, 2, 0.5f);
  position.lastPosition = {1.0f, 2.0f, 3.0f};
  log.Clear();
  Vector3 at;
  Quaternion heading;
  position.GetPose(at, heading);
  EXPECT_EQ(at, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(heading, Quaternion::Identity());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetsegmentFromProgress fail 0.5"));
}

// A mover keeps the look its heading came from and skips the rotation when the same look comes
// again: headings asked in any order, on both sides of the look-behind switch at 0.95 and on two
// pieces, are still the rotations of their own looks.
TEST_F(PositionOnTrackTest, EachHeadingIsTheRotationOfItsOwnLookInAnyOrder) {
  const std::vector<TrackElement*> chain = MakeChain({{120, 15}, {120, -15}});
  ProbePosition& position = MakePosition(chain[0], 2, 0.0f);
  const float share = chain[0]->trackLane[2].percentLimiter[0];
  struct Ask {
    int piece;
    float progress;
  };
  const std::vector<Ask> asks{{0, 0.2f}, {0, 0.7f}, {0, 0.2f}, {0, 0.2f}, {0, share * 0.99f}, {1, 0.2f},
                              {0, 0.7f}, {1, 0.2f}, {0, share * 0.99f}, {0, 0.2f}};
  for (std::size_t i = 0; i < asks.size(); ++i) {
    SCOPED_TRACE("ask " + std::to_string(i));
    position.currentElement = chain[static_cast<std::size_t>(asks[i].piece)];
    float sp = 0.0f;
    const int seg = position.GetSegmentFromProgress(2, 2, asks[i].progress, sp);
    ASSERT_GE(seg, 0);
    const float first = sp > 0.95f ? sp - 0.05f : sp;
    const float second = sp > 0.95f ? sp : sp + 0.05f;
    const Vector3 look = position.GetPosition(2, 2, seg, second) - position.GetPosition(2, 2, seg, first);
    EXPECT_EQ(Bits(position.GetRotation(asks[i].progress)), Bits(Quaternion::LookRotation(look, Vector3::Up())));
  }
}

}  // namespace
