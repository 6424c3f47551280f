/*
 * Checks how choosing a level sets the scene and level number to load, and what happens when the
 * level is locked. LevelChooser builds twenty entries by hand and calls the chooser directly,
 * while MenuLevelButtons builds the authored menu and goes through a button's touch event. Unlocks
 * and scores pass through Settings, and the choice lands in the LoadingSettings statics, which the
 * tests preset so that a wrong or missing write shows.
 */
#include <gtest/gtest.h>

#include "boards_fixture.hpp"
#include "content/boards/menu_boards.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/screens/boards/choose_level_entry.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/touchui/touch_observer.hpp"

namespace {

// A chooser with its two panels of ten entries beside a game router.
class LevelChooser : public boards_testing::BoardsFixture {
 protected:
  LevelChooser() {
    Services();
    // The scope lasts until the constructor ends, so it covers the panel assignments below; test
    // bodies then find listLevels filled without a Step.
    engine::Engine::Construction scene(Host());
    engine::GameObject::Create("GuiController")->AddComponent<game::GuiController>();
    engine::GameObject* object = engine::GameObject::Create("ChooseLevel");
    panel1 = Panel("Panel1", 1);
    panel2 = Panel("Panel2", 11);
    chooser = object->AddComponent<game::ChooseLevel>();
    chooser->panel1 = panel1;
    chooser->panel2 = panel2;
  }
  game::SideMenuSliding* Panel(const char* name, int first) {
    engine::GameObject* panel = engine::GameObject::Create(name);
    for (int i = 0; i < 10; ++i) {
      // The level is carried by the object's name, since no number is set on the entry: first 11
      // and i 9 give Level20.
      engine::GameObject* entry = engine::GameObject::Create("Level" + std::to_string(first + i), &panel->GetTransform());
      auto* level = entry->AddComponent<game::ChooseLevelEntry>();
      level->greenBox = engine::GameObject::Create("Green", &entry->GetTransform());
      level->scoreFont = entry->AddComponent<engine::SpriteFont>();
    }
    return panel->AddComponent<game::SideMenuSliding>();
  }
  // Levels count from 1 and the list from 0, so level 20 is index 19; nothing checks the range.
  game::ChooseLevelEntry& Entry(int level) { return *chooser->listLevels[static_cast<std::size_t>(level - 1)]; }

  game::SideMenuSliding* panel1 = nullptr;
  game::SideMenuSliding* panel2 = nullptr;
  game::ChooseLevel* chooser = nullptr;
};

TEST_F(LevelChooser, AChosenLevelPlaysInOneOfFourScenes) {
  ASSERT_EQ(chooser->listLevels.size(), 20u);
  EXPECT_EQ(Entry(20).number, 20);
  struct Row {
    int level;
    game::SceneType scene;
    int numberLevel;
  };
  // Game3 is the result of no row, so the first row passes only if the scene was really written.
  game::LoadingSettings::gameScene = game::SceneType::Game3;
  const Row rows[] = {
      {1, game::SceneType::Game1, 1},
      {5, game::SceneType::Game1, 5},
      {20, game::SceneType::Game4, 20},
      {21, game::SceneType::Game4, 21},  // outside 1..20: the scene stays
  };
  game::ChooseLevel::UnlockAllLevels();
  // Level 21 has no entry, so its key is written directly. The last row relies on the row before
  // it, which leaves Game4 in place, while the number still becomes 21.
  engine::Settings::SetInt("LevelUnlocked_21", 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    chooser->LevelChoosed(row.level);
    EXPECT_EQ(game::LoadingSettings::gameScene, row.scene);
    EXPECT_EQ(game::LoadingSettings::numberLevel, row.numberLevel);
  }
  EXPECT_FALSE(game::ChooseLevel::IsUnlocked(21));  // above the number of levels, whatever the key
  EXPECT_TRUE(game::ChooseLevel::IsUnlocked(20));
}

TEST_F(LevelChooser, ALockedLevelIsRememberedForTheVideoUnlock) {
  game::LoadingSettings::numberLevel = 1;
  chooser->LevelChoosed(7);
  EXPECT_EQ(game::LoadingSettings::numberLevel, 1);
  EXPECT_EQ(game::ChooseLevel::lastLevelToUnlock, 7);
  // This only asks for the video. The unlock itself comes from UnlockLevelAfterVideo, which the
  // test calls in place of a finished video and which uses the remembered level 7.
  chooser->TryUnlockLevelByVideo();
  EXPECT_TRUE(log.Contains("[ShowVideo]: UNLOCKLEVEL"));
  chooser->UnlockLevelAfterVideo();
  EXPECT_TRUE(game::ChooseLevel::IsUnlocked(7));
  EXPECT_FALSE(Entry(7).greenBox->ActiveSelf());
}

TEST_F(LevelChooser, ShowPanelShowsTheSecondPanelOnceTheFirstTenAreUnlocked) {
  // A fresh install: only level 1.
  chooser->ShowPanel();
  EXPECT_TRUE(Entry(1).isUnlock);
  EXPECT_FALSE(Entry(2).isUnlock);
  EXPECT_EQ(Entry(1).scoreFont->text, "0");
  EXPECT_TRUE(panel1->slideIn);
  EXPECT_TRUE(panel2->slideOut);
  // Level 1 is already open, so 2 to 10 complete the first panel.
  for (int level = 2; level <= 10; ++level) game::ChooseLevel::UnlockLevel(level);
  // A half is exact in a float, so the label reads 1250.5 with no rounding digits.
  engine::Settings::SetFloat("levelScore_3", 1250.5f);
  chooser->ShowPanel();
  EXPECT_EQ(Entry(3).scoreFont->text, "1250.5");
  EXPECT_TRUE(panel2->slideIn);
  EXPECT_TRUE(panel1->slideOut);
}

// The menu's authored chooser: a level button picks its level by its own name.
class MenuLevelButtons : public boards_testing::BoardsFixture {};

TEST_F(MenuLevelButtons, ATouchedLevelButtonChoosesItsLevel) {
  {
    engine::Engine::Construction scene(Host());
    content::BuildMenuBoards();
  }
  Step();
  // Raises TouchUp with the button's own collider, so no touch position or hit test is involved. A
  // failed ASSERT leaves only this lambda, and the test carries on after it.
  auto press = [](const char* name) {
    engine::GameObject* button = engine::GameObject::Find(name);
    ASSERT_NE(button, nullptr);
    button->GetComponent<game::ButtonObserver>()->TouchUp.Raise(button->GetComponent<engine::Collider>());
  };
  game::LoadingSettings::numberLevel = 0;
  press("Level3");  // locked: remembered for the video unlock
  EXPECT_EQ(game::ChooseLevel::lastLevelToUnlock, 3);
  EXPECT_EQ(game::LoadingSettings::numberLevel, 0);
  press("Level1");
  EXPECT_EQ(game::LoadingSettings::numberLevel, 1);
  EXPECT_EQ(game::LoadingSettings::gameScene, game::SceneType::Game1);
}

}  // namespace
