#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/track/track_manager.hpp"

// Counts heap allocations while `counting` is set (for the whole test executable; cheap otherwise).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacement pair allocates with malloc and frees with free; GCC cannot see that the two
// belong together once they are inlined into callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
  allocations = 0;
  counting = true;
  for (int i = 0; i < 300; ++i) Step();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
