#include <gtest/gtest.h>


#include "run/gameplay/run_fixture.hpp"
#include "src/run/track/track_manager.hpp"

#include "support/allocation_counter.hpp"

namespace {

using run_testing::RunFixture;

TEST_F(RunFixture, ADrivingRunAllocatesNothingPerFrameOnceUnderWay) {
  StartRun(1000);  // a level long enough not to finish meanwhile
  // No crash barriers on the road: a crash is an event, not a steady-state frame.
  game::TrackManager& road = *game::TrackManager::Instance();
  road.trackObstacleTypes.clear();
  road.trackObstacleInstanceCount.clear();
  Step();
  Hold();
  // At top speed, scoring, a high-speed stretch under way, every pooled road piece used once.
  StepSeconds(110.0f);
  ASSERT_TRUE(Score().HighSpeedDrive());
  EXPECT_EQ(testing_support::CountAllocations([&] {
              for (int i = 0; i < 300; ++i) Step();
            }),
            0);
}

}  // namespace
