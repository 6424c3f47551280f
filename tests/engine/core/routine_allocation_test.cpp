/*
 * Checks that starting a routine again under the same name allocates nothing once its frame and
 * its table entry exist. Two runs warm things up, then twenty more are counted, each given ten
 * frames to finish a wait of six.
 */
#include <gtest/gtest.h>

#include "support/allocation_counter.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

struct Blinker : Component {
  Routine Blink() {
    co_await engine::WaitForSeconds{0.1f};
    ++blinks;
  }
  int blinks = 0;
};

using RoutineAllocationTest = testing_support::SceneFixture;

TEST_F(RoutineAllocationTest, RestartingARoutineReusesItsFrame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "frames are not pooled under AddressSanitizer";
#endif
  auto* blinker = GameObject::Create("blinker")->AddComponent<Blinker>();
  blinker->StartRoutine("Blink", blinker->Blink());
  Step(10);
  blinker->StartRoutine("Blink", blinker->Blink());  // warm: the routine table has its slot
  Step(10);
  const long allocations = testing_support::CountAllocations([&] {
    for (int i = 0; i < 20; ++i) {
      blinker->StartRoutine("Blink", blinker->Blink());
      Step(10);
    }
  });
  EXPECT_EQ(allocations, 0);
  // Two warm runs and twenty counted ones; a lower number would mean a restart had cut off a
  // routine still waiting.
  EXPECT_EQ(blinker->blinks, 22);
}

}  // namespace
