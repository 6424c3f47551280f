/*
 * Starts scenes that each build the singletons and checks which objects carry over a scene change.
 * The sound controller and the loading record stay the same objects, while the quality object is
 * replaced, and one live object bears each name. A second test checks that the sound controller is
 * there before a later object of the same scene awakes.
 */
#include <gtest/gtest.h>

#include "content/scenes/singleton_templates.hpp"
#include "engine/engine.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/instantiate_singletons.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/quality_set.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

class InstantiateSingletonsTest : public testing_support::SceneFixture {
 protected:
  InstantiateSingletonsTest() {
    testing_support::ResetGameStatics();
    content::RegisterSingletonTemplates(Host());
    // Both scenes build the singletons, so loading the second would leave duplicates if existing
    // objects were not taken into account.
    for (const char* scene : {"First", "Second"})
      Host().RegisterScene(scene, [] {
        content::BuildSingletons();
        engine::GameObject::Create("Scenery");
      });
  }
  ~InstantiateSingletonsTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  static int CountNamed(std::string_view name) {
    int count = 0;
    // An object marked for destruction can still be in the list; it is skipped so that a replaced
    // one does not count twice.
    for (const auto& object : engine::Engine::Current().Objects())
      if (object && !object->IsDestroyRequested() && object->Name() == name) ++count;
    return count;
  }
};

TEST_F(InstantiateSingletonsTest, CreatesEachObjectOnceAndAFreshQualityObjectPerScene) {
  Host().Start("First");
  engine::GameObject* sound = engine::GameObject::Find("SoundController");
  engine::GameObject* record = engine::GameObject::Find("LoadingSettings");
  engine::GameObject* quality = engine::GameObject::Find("QualitySettings");
  ASSERT_TRUE(sound && record && quality);
  EXPECT_NE(sound->GetComponent<game::SoundController>(), nullptr);
  EXPECT_NE(record->GetComponent<game::LoadingSettings>(), nullptr);
  EXPECT_NE(quality->GetComponent<game::QualitySet>(), nullptr);
  // The id is kept because the object goes away with its scene, and a new object could get the
  // same address.
  const engine::ObjectId qualityId = quality->Id();

  Host().LoadScene("Second");
  Step(2);
  EXPECT_EQ(engine::GameObject::Find("SoundController"), sound);
  EXPECT_EQ(engine::GameObject::Find("LoadingSettings"), record);
  ASSERT_NE(engine::GameObject::Find("QualitySettings"), nullptr);
  EXPECT_NE(engine::GameObject::Find("QualitySettings")->Id(), qualityId);
  for (const char* name : {"SoundController", "LoadingSettings", "QualitySettings"}) EXPECT_EQ(CountNamed(name), 1) << name;
  auto* singletons = engine::FindObjectOfType<game::InstantiateSingletons>();
  ASSERT_NE(singletons, nullptr);
  // The sound controller already existed when this scene was built, so its field stays empty; the
  // quality object was created again.
  EXPECT_FALSE(singletons->soundController);
  EXPECT_TRUE(singletons->qualitySettings);
}

// A scene's traffic finds the sound controller while the scene's objects are created.
TEST_F(InstantiateSingletonsTest, TheSoundControllerExistsBeforeTheRestOfTheSceneAwakes) {
  // Keeps the answer found inside Awake, since a check after Start would also pass if the
  // controller came later in the scene.
  struct Probe : engine::Component {
    void Awake() override { found = game::SoundController::Instance() != nullptr; }
    bool found = false;
  };
  Host().RegisterScene("Probed", [] {
    content::BuildSingletons();
    engine::GameObject::Create("Probe")->AddComponent<Probe>();
  });
  Host().Start("Probed");
  EXPECT_TRUE(engine::FindObjectOfType<Probe>()->found);
}

}  // namespace
