#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.hpp"
#include "src/economy/qte/qte_display.hpp"

namespace {

using screens_testing::FlowFixture;

class RewardQte : public FlowFixture {
 protected:
  game::QTE::BaseQTEDisplay* Display() {
    return dynamic_cast<game::QTE::BaseQTEDisplay*>(game::QTE::BaseQTEDisplay::Instance());
  }
};

// A finger on the level-completed panel's needle stops it through the touch input; the reward
// label then counts from the plain reward up to the multiplied one before the video.
TEST_F(RewardQte, ATapStopsTheNeedleAndTheRewardCountsUpToTheMultipliedAmount) {
  Begin(2);
  PlayToTheHud();
  Screens().LevelCompleted();
  ASSERT_TRUE(StepUntil([&] { return Display() && Display()->GetGameObject().ActiveInHierarchy(); }, 2.0f));
  EXPECT_EQ(Screens().reward->text, "+ 20");
  StepSeconds(0.3f);
  auto* rect = Display()->GetGameObject().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  Host().GetInput().PressFinger(0, engine::ScreenRectOf(*rect).Center());
  Step();
  Host().GetInput().ReleaseFinger(0);
  const int multiplier = Variable("Screens/RewardMultiplier").Value();
  ASSERT_GE(multiplier, 2);  // an output was reached
  std::vector<std::string> shown{Screens().reward->text};
  for (int frame = 0; frame < 75; ++frame) {
    Step();
    if (shown.back() != Screens().reward->text) shown.push_back(Screens().reward->text);
  }
  EXPECT_EQ(shown.front(), "+ 20");
  EXPECT_GT(shown.size(), 3u);  // numbers between the two
  EXPECT_EQ(shown.back(), "+ " + std::to_string(20 * multiplier));
}

}  // namespace
