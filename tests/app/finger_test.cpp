#include <gtest/gtest.h>

#include "app/finger.hpp"
#include "run/gameplay/run_fixture.hpp"

namespace {

using run_testing::RunFixture;

class FingerTest : public RunFixture {};

// Held from the very first frame, as `--input hold` does: the press reaches the run once it
// listens, so the bike shifts across from its start position as well as accelerating.
TEST_F(FingerTest, HeldFromTheFirstFrameTheBikeMovesAcross) {
  app::Finger finger;
  StartRun(2);
  const float start = 0.25f * Bike().maxShift;
  for (int frame = 0; frame < 600; ++frame) {
    finger.Press(true);
    Step();
  }
  EXPECT_TRUE(finger.Holding());
  EXPECT_TRUE(game::InputReceiver::InputOn());
  EXPECT_EQ(Bike().laneIndex, 1);
  EXPECT_NEAR(Bike().totalShift, -start, 0.5f + 0.05f);

  // Lifting it is heard at once.
  finger.Press(false);
  EXPECT_FALSE(game::InputReceiver::InputOn());
  EXPECT_EQ(Bike().laneIndex, 2);
}

}  // namespace
