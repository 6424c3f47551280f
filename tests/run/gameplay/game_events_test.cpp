/*
 * Raises overtakes and near misses by hand in a running game scene and checks the combo count, the
 * labels and the bonus diamonds that follow. `Begin` loads the scene, steps one frame and finds
 * the `GameEvents` object, so it has to come first in a test.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/run/gameplay/game_events.hpp"

namespace {

using run_testing::RunFixture;

class DrivingEvents : public RunFixture {
 protected:
  void Begin() {
    StartRun(10);
    Step();
    events = engine::FindObjectOfType<game::GameEvents>();
    ASSERT_NE(events, nullptr);
  }
  [[nodiscard]] std::string Label(const engine::Ref<engine::GameObject>& element) const {
    return element->GetComponentInChildren<engine::Text>(true)->text;
  }
  game::GameEvents* events = nullptr;
};

TEST_F(DrivingEvents, EventsWithinThreeSecondsMakeACombo) {
  Begin();
  int comboRaised = 0;
  events->comboEvent->Invoked.Add([&](int count) { comboRaised = count; });
  // Four seconds take the scene past its start event, which comes about 3.5 s in.
  StepSeconds(4.0f);
  Bike().VehicleOvertake();
  EXPECT_EQ(events->ComboCount(), 1);
  EXPECT_EQ(Label(events->name), "OVERTAKE");
  EXPECT_EQ(game::Values::bonusDiamonds, 5);
  StepSeconds(1.0f);
  game::PlayerVehicleControler::OnCloseOvertake.Raise();  // a near miss
  EXPECT_EQ(events->ComboCount(), 2);
  EXPECT_EQ(Label(events->name), "NEAR MISS");
  EXPECT_EQ(Label(events->combo), "COMBO X2");
  // The reward grows with the combo: 5 for the first event and 10 for the second, 15 diamonds in
  // all.
  EXPECT_EQ(Label(events->reward), "+ 10");
  EXPECT_EQ(game::Values::bonusDiamonds, 15);
  EXPECT_EQ(comboRaised, 2);
  EXPECT_TRUE(log.Contains("Overtaken Invoked"));
  EXPECT_TRUE(log.Contains("NearMiss Invoked"));

  Bike().VehicleOvertake();  // within 0.1 s of the last one: dropped
  EXPECT_EQ(events->ComboCount(), 2);
  // 3.5 s is longer than the three-second window, so the count restarts at 1 and the combo label
  // is hidden.
  StepSeconds(3.5f);
  Bike().VehicleOvertake();  // a new streak
  EXPECT_EQ(events->ComboCount(), 1);
  EXPECT_FALSE(events->combo->ActiveSelf());
}

TEST_F(DrivingEvents, EventsAfterGameOverAreDropped) {
  Begin();
  // The same wait as in the combo test, where an overtake counts, so the zeros below come from the
  // game over.
  StepSeconds(4.0f);
  Run().GameOver();
  Bike().VehicleOvertake();
  EXPECT_EQ(events->ComboCount(), 0);
  EXPECT_EQ(game::Values::bonusDiamonds, 0);
}

}  // namespace
