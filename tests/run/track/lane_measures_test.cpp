#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/track/track_piece_builder.hpp"
#include "engine/engine.hpp"
#include "src/run/track/lane_measures.hpp"
#include "src/run/track/track_element.hpp"
#include "run/support/track_fixture.hpp"

namespace {

using engine::Vector3;
using game::LaneMeasures;
using game::TrackElement;
using game::TrackLane;

class LaneMeasuresTest : public run_testing::TrackFixture {
 protected:
  // The measures a lane gets from measuring it, bit for bit.
  static void ExpectMeasuredAsDirectly(const TrackLane& lane) {
    TrackLane direct;
    direct.points = lane.points;
    direct.CalculateTrackLength();
    EXPECT_EQ(std::memcmp(&lane.totalLength, &direct.totalLength, sizeof(float)), 0);
    ASSERT_EQ(lane.segmentLength.size(), direct.segmentLength.size());
    ASSERT_EQ(lane.percentLimiter.size(), direct.percentLimiter.size());
    if (!direct.segmentLength.empty()) {
      EXPECT_EQ(std::memcmp(lane.segmentLength.data(), direct.segmentLength.data(),
                            direct.segmentLength.size() * sizeof(float)), 0);
      EXPECT_EQ(std::memcmp(lane.percentLimiter.data(), direct.percentLimiter.data(),
                            direct.percentLimiter.size() * sizeof(float)), 0);
    }
    EXPECT_EQ(lane.blocked, direct.blocked);
  }

  static TrackLane LaneThrough(std::vector<Vector3> points) {
    TrackLane lane;
    lane.points = std::move(points);
    return lane;
  }
};

// Copies of a template (a turn, whose lanes all differ) built with shared measures carry the
// measures of a piece built alone, and a later lane with other points is measured for itself:
// one bit off in a point, a point more, a point less.
TEST_F(LaneMeasuresTest, KeptMeasuresAreThoseOfMeasuringAndOtherPointsAreMeasuredAnew) {
  LaneMeasures measures;
  for (int copy = 0; copy < 3; ++copy) {
    engine::GameObject* object = content::BuildTrackPiece("Turn", {120.0f, 15.0f}, &measures);
    TrackElement* piece = object->GetComponent<TrackElement>();
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->trackLane.size(), 5u);
    for (const TrackLane& lane : piece->trackLane) ExpectMeasuredAsDirectly(lane);
  }

  const std::vector<Vector3> points = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 50.0f}, {4.0f, 0.0f, 100.0f}};
  TrackLane first = LaneThrough(points);
  measures.Measure(first);
  ExpectMeasuredAsDirectly(first);

  std::vector<Vector3> nudged = points;
  nudged[1].x = std::nextafter(nudged[1].x, 2.0f);
  std::vector<Vector3> longer = points;
  longer.push_back({9.0f, 0.0f, 150.0f});
  const std::vector<Vector3> shorter(points.begin(), points.begin() + 2);
  for (const std::vector<Vector3>& other : {nudged, longer, shorter, points}) {
    TrackLane lane = LaneThrough(other);
    measures.Measure(lane);
    ExpectMeasuredAsDirectly(lane);
  }
}

// A lane of zero length is measured every time, so each one warns as measuring it does.
TEST_F(LaneMeasuresTest, ALaneOfZeroLengthWarnsEachTime) {
  LaneMeasures measures;
  const std::vector<Vector3> coincident(3, Vector3{2.0f, 0.0f, 2.0f});
  engine::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    TrackLane lane = LaneThrough(coincident);
    measures.Measure(lane);
    ExpectMeasuredAsDirectly(lane);
  }
  // Two through the measures, two from the direct measurements of the check.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
}

}  // namespace
