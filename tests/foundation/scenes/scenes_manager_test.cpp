/*
 * Checks how ScenesManager turns a scene kind into a scene load and keeps the LoadingSettings
 * record in step with it. Register gives the host six scenes, each building its own manager, and
 * starts in the menu. A test then requests a kind, steps a frame and compares the active scene
 * with the record. The manager is replaced along with its scene, so Instance has to be asked again
 * after every load.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation_fixture.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/police.hpp"

namespace game {
// Starts the waiting coroutine on the manager itself, so the tests can run that path without going
// through LoadScene.
struct ScenesManagerPrivateAccess {
  static void StartWaitForLoadingAnimation(ScenesManager& manager, SceneType scene) {
    manager.StartRoutine(manager.WaitForLoadingAnimation(scene));
  }
};
}  // namespace game

namespace {

using game::LoadingSettings;
using game::SceneType;
using game::ScenesManager;

// Every scene holds its own manager with the project's scene names and a marker object named
// after the scene.
void BuildScene(const std::string& name, bool withFifthScene) {
  engine::GameObject::Create("in-" + name);
  auto* manager = engine::GameObject::Create("scenes")->AddComponent<ScenesManager>();
  manager->menuScene = "Menu";
  manager->gameScene1 = "City";
  manager->gameScene2 = "Desert";
  manager->gameScene3 = "Forest";
  manager->gameScene4 = "Night";
  manager->gameScene5 = withFifthScene ? "Snow" : "";
}

class ScenesManagerTest : public foundation_testing::FoundationFixture {
 protected:
  void Register(bool withFifthScene = true) {
    // The builders capture by value because the host runs them at each later load, long after this
    // loop and Register have returned.
    for (const char* name : {"Menu", "City", "Desert", "Forest", "Night", "Snow"})
      Host().RegisterScene(name, [name, withFifthScene] { BuildScene(name, withFifthScene); });
    Host().Start("Menu");
    engine::GameObject::Create("hand-off")->AddComponent<LoadingSettings>();  // in the menu scene
  }
};

TEST_F(ScenesManagerTest, LoadsTheSceneOfTheKindAndUpdatesTheHandOffRecord) {
  Register();
  // Set to true first, so that the clearing done by LoadScene shows.
  game::Police::present = true;
  ScenesManager* manager = ScenesManager::Instance();
  ASSERT_NE(manager, nullptr);
  // A Ref tests false once its object is destroyed. The raw pointer would dangle after the Step
  // and could not be checked.
  const engine::Ref<ScenesManager> menuManager = manager;
  LoadingSettings::numberLevel = 12;
  manager->LoadScene(SceneType::Game3);
  EXPECT_FALSE(game::Police::present);
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Game3);
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");  // the load waits for the end of the frame
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Forest");
  ASSERT_NE(engine::GameObject::Find("in-Forest"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("in-Menu"), nullptr);
  EXPECT_EQ(LoadingSettings::numberLevel, 12);  // the record survives the load

  // The old manager went with its scene; the new scene's own one takes over.
  EXPECT_FALSE(menuManager);
  ScenesManager* next = ScenesManager::Instance();
  ASSERT_NE(next, nullptr);
  game::Police::present = true;
  next->LoadScene(SceneType::Menu);
  EXPECT_FALSE(game::Police::present);
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Menu);
  // Only Register creates this object, never the scene builder. Finding it after Menu, Forest and
  // Menu again shows that it outlived both loads.
  EXPECT_NE(engine::GameObject::Find("hand-off"), nullptr);
}

TEST_F(ScenesManagerTest, AKindBeyondTheGameScenesWrapsRoundThemAndIsReported) {
  Register();
  ScenesManager::Instance()->LoadScene(static_cast<SceneType>(6));  // level 26 with no stage count
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kind 6"));
  // There are five game scenes, so kind 6 comes round to the first. The record holds the wrapped
  // kind, not the requested one, and so agrees with the scene that opens.
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Game1);
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "City");

  // Kinds below the range are not wrapped: they lead to the menu.
  ScenesManager::Instance()->LoadScene(static_cast<SceneType>(-2));
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Menu);
}

TEST_F(ScenesManagerTest, AGameSceneMissingFromTheBuildFallsBackToOneThatExists) {
  Register(/*withFifthScene=*/false);
  ScenesManager::Instance()->LoadScene(SceneType::Game5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Game5"));
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "City");
  // The record follows the fallback, so it names Game1 although Game5 was asked for.
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Game1);
}

TEST_F(ScenesManagerTest, WaitingForTheLoadingCoverLoadsOnceItIsBlack) {
  Register();
  engine::Settings::SetInt(game::LoadingAnimation::kAnimationKey, 1);  // a fade of 20 frames
  auto* cover = engine::GameObject::Create("cover")->AddComponent<game::LoadingAnimation>();
  Step();
  game::Police::present = true;
  game::ScenesManagerPrivateAccess::StartWaitForLoadingAnimation(*ScenesManager::Instance(), SceneType::Game2);
  int frames = 0;
  // The limit of 40 frames makes a cover that never turns black fail the test instead of hanging
  // it. At least 20 frames proves that the load waited for the fade, and up to 23 leaves a few for
  // the routine and the load itself.
  while (Host().ActiveSceneName() == "Menu" && frames < 40) {
    Step();
    ++frames;
  }
  EXPECT_EQ(Host().ActiveSceneName(), "Desert");
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 23);
  EXPECT_EQ(LoadingSettings::acctualScene, SceneType::Game2);
  EXPECT_TRUE(game::Police::present);  // the routine leaves the chase flag alone

  // Without a cover the load is not held up for ever.
  game::ScenesManagerPrivateAccess::StartWaitForLoadingAnimation(*ScenesManager::Instance(), SceneType::Game4);
  // The cover was made in the menu scene and is gone by now, so the routine of the Desert manager
  // has nothing to wait for and a single frame is enough.
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Night");
  (void)cover;
}

TEST_F(ScenesManagerTest, NoManagerInTheSceneMeansNone) {
  // Register was not called, so no scene has built a manager. Asking for one is no error and logs
  // nothing.
  EXPECT_EQ(ScenesManager::Instance(), nullptr);
  EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
