/*
 * Checks that adding a quality object raises the static performance level and sets the display's
 * frame rate and sleep timeout at once, without stepping a frame.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/render/display.hpp"
#include "src/world/quality_set.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

class QualitySetTest : public testing_support::SceneFixture {
 protected:
  QualitySetTest() { testing_support::ResetGameStatics(); }
  ~QualitySetTest() override {
    // Quitting comes before the reset, so whatever shutdown writes to the statics is cleared as
    // well.
    Host().Quit();
    testing_support::ResetGameStatics();
  }
};

TEST_F(QualitySetTest, LowUntilTheFirstQualityObjectThenMediumSixtyFramesAndThreeMinutes) {
  auto& display = Host().GetModule<engine::Display>();
  EXPECT_EQ(game::QualitySet::DevicePerformance, game::PerformanceType::Low);
  EXPECT_EQ(display.targetFrameRate, -1);
  engine::GameObject::Create("QualitySettings")->AddComponent<game::QualitySet>();
  EXPECT_EQ(game::QualitySet::DevicePerformance, game::PerformanceType::Medium);
  EXPECT_EQ(display.targetFrameRate, 60);
  EXPECT_EQ(display.sleepTimeout, 180);
}

}  // namespace
