#include <gtest/gtest.h>


#include "bench/run_bench_support.hpp"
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

// The whole game scene as the player gets it (traffic, coins, police, presentation, sound, HUD),
// driven by the benchmark's driver: past the start, the frames allocate nothing, including the
// first placing of a pooled car or coin. Routine frames are not pooled under AddressSanitizer.
TEST(GameSceneSteadyStateAllocation, ALevelUnderWayAllocatesNothingPerFrame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "routine frames are not pooled under AddressSanitizer";
#endif
  engine::Log::Instance().SetEcho(false);
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    run_bench::BenchRun run(run_bench::RunOptions{.level = 10, .randomSeed = seed});
    run.Play(10.0f);
    ASSERT_FALSE(run.Ended());
    EXPECT_EQ(testing_support::CountAllocations([&] {
                for (int frame = 0; frame < 1200 && !run.Ended(); ++frame) run.Frame();
              }),
              0);
  }
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
