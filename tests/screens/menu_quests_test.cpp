#include <gtest/gtest.h>

#include "flow_fixture.hpp"
#include "src/economy/quests/quest.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/economy/quests/quests_window.hpp"

namespace {

using screens_testing::FlowFixture;

class MenuQuests : public FlowFixture {
 protected:
  game::Quests::UI::QuestsWindow& Window() { return *Screens().questsWindow.Get(); }
};

// A new game offers the first quest, then the ad quest; the quests follow the channels the game
// scenes raise, which are the same assets.
TEST_F(MenuQuests, ANewGameOffersTheFirstQuestThenTheAdQuestOnSharedChannels) {
  Begin(2);
  game::Quests::UI::QuestsWindow& window = Window();
  ASSERT_GE(window.questDisplays.size(), 3u);
  ASSERT_NE(window.firstQuest, nullptr);
  ASSERT_NE(window.adQuest, nullptr);
  EXPECT_EQ(window.questDisplays[0]->BoundQuest(), window.firstQuest);
  EXPECT_EQ(window.questDisplays[1]->BoundQuest(), window.adQuest);
  EXPECT_NE(window.questDisplays[2]->BoundQuest(), nullptr);
  bool best = false;
  bool once = false;
  for (const game::Quests::Quest* quest : window.allQuests) {
    ASSERT_NE(quest, nullptr);
    if (quest != window.adQuest) {
      ASSERT_NE(quest->eventTracker, nullptr) << quest->saveKey;
    }
    best = best || !quest->cumulativeObjective;
    once = once || !quest->repeatable;
  }
  EXPECT_TRUE(best);
  EXPECT_TRUE(once);
  // The first quest counts completed levels, which the screen flow raises.
  EXPECT_EQ(window.firstQuest->eventTracker, Screens().OnLevelCompleted);
  Screens().OnLevelCompleted->Invoke(1);
  EXPECT_TRUE(window.firstQuest->IsCompleted());
  window.Show();  // the next show binds the slots again
  EXPECT_TRUE(window.questDisplays[0]->button->interactable);
  // The driving events' channels of the game scenes are the quests' own.
  for (const char* path : {"Quests/Overtaken", "Quests/Combo", "Quests/LevelCompleatedWithNoDamage"}) {
    bool tracked = false;
    for (const game::Quests::Quest* quest : window.allQuests)
      tracked = tracked || quest->eventTracker == Host().GetResources().Load<game::Quests::Event>(path);
    EXPECT_TRUE(tracked) << path;
  }
}

// The first quest is offered once: claiming it pays, marks it done and brings another quest into
// its slot, which then rotates the other quests.
TEST_F(MenuQuests, ClaimingTheFirstQuestBringsAnotherQuestIntoItsSlot) {
  Begin(2);
  game::Quests::UI::QuestsWindow& window = Window();
  game::Quests::UI::QuestDisplay& slot = *window.questDisplays[0].Get();
  ASSERT_EQ(slot.BoundQuest(), window.firstQuest);
  Screens().OnLevelCompleted->Invoke(1);
  window.Show();
  const int diamonds = game::Values::diamonds.Value();
  slot.button->onClick.Raise();
  StepSeconds(1.0f);
  EXPECT_EQ(game::Values::diamonds.Value(), diamonds + window.firstQuest->reward);
  EXPECT_TRUE(window.firstQuest->Done());
  EXPECT_EQ(engine::Settings::GetString("quest_done_" + window.firstQuest->saveKey, ""), "True");
  ASSERT_NE(slot.BoundQuest(), nullptr);
  EXPECT_NE(slot.BoundQuest(), window.firstQuest);
  EXPECT_NE(slot.BoundQuest(), window.adQuest);
}

}  // namespace
