#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "src/foundation/quality/change_textures.hpp"
#include "src/foundation/quality/low_performance_settings.hpp"
#include "src/foundation/quality/performance_switch.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/presentation/sound_indicators_changer.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/world/quality_set.hpp"
#include "src/world/quality_switches.hpp"

namespace {

class PlacedWidgets : public screens_testing::FlowFixture {
 protected:
  // Presses the legacy button `name` and lets the board it opens slide in.
  void PressAndSettle(const std::string& name) {
    Press(name);
    StepSeconds(1.0f);
  }
};

// The "Sound" buttons of the menu's settings board and of the run's pause board show the switch's
// icon and follow it.
TEST_F(PlacedWidgets, EachSoundButtonShowsTheIconOfTheSwitch) {
  const struct {
    const char* name;
    int level;
    const char* opener;
  } boards[] = {{"menu settings", 2, "Settings"}, {"pause", 3, "Pause"}};
  for (const auto& board : boards) {
    SCOPED_TRACE(board.name);
    NewEngine();
    Begin(board.level);
    if (std::string(board.opener) == "Pause") PlayToTheHud();
    PressAndSettle(board.opener);
    game::ButtonObserver* sound = Legacy("Sound");
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->GetGameObject().ActiveInHierarchy());
    auto* icons = sound->GetGameObject().GetComponent<game::SoundIndicatorsChanger>();
    ASSERT_NE(icons, nullptr);
    for (bool on : {false, true}) {
      SCOPED_TRACE(on);
      PressAndSettle("Sound");
      ASSERT_EQ(game::SoundController::Instance()->SoundOn(), on);
      EXPECT_EQ(icons->soundOn->ActiveSelf(), on);
      EXPECT_EQ(icons->soundOff->ActiveSelf(), !on);
    }
  }
}

// The game scene's scenery holds the quality switches; its quality object makes the device a
// Medium one, so the reflective billboard takes the mobile shader and the car layer, the costly
// effects are off and no material falls back to a low-performance shader.
TEST_F(PlacedWidgets, TheGameScenesQualitySwitchesFollowThePerformanceClass) {
  Begin(3);
  PlayToTheHud();
  ASSERT_EQ(game::QualitySet::DevicePerformance, game::PerformanceType::Medium);
  const auto one = [](auto* found) {
    EXPECT_NE(found, nullptr);
    return found;
  };
  auto* shader = one(engine::FindObjectOfType<game::ChangeShader>());
  auto* layer = one(engine::FindObjectOfType<game::ChangeLayer>());
  auto* low = one(engine::FindObjectOfType<game::LowPerformanceSettings>());
  auto* textures = one(engine::FindObjectOfType<game::ChangeTextures>());
  auto* effects = one(engine::FindObjectOfType<game::TurnOffEffect>());
  auto* highEndOnly = one(engine::FindObjectOfType<game::PerformanceSwitch>(true));
  if (!shader || !layer || !low || !textures || !effects || !highEndOnly) return;
  for (const auto& material : shader->GetGameObject().GetComponent<engine::Renderer>()->SharedMaterials())
    EXPECT_EQ(material->shaderName, "Mobile/Bumped Specular");
  EXPECT_EQ(layer->GetGameObject().Layer(), engine::LayerMask::NameToLayer("Car"));
  EXPECT_EQ(low->ChangedCount(), 0u);
  ASSERT_FALSE(textures->materials.empty());
  ASSERT_NE(textures->materials[0]->mainTexture, nullptr);
  EXPECT_EQ(textures->materials[0]->mainTexture->name, "Asphalt_high");  // a 1080 x 1920 screen
  ASSERT_FALSE(effects->effectsToTurnOff.empty());
  for (const auto& effect : effects->effectsToTurnOff) EXPECT_FALSE(effect->ActiveSelf());
  EXPECT_FALSE(highEndOnly->GetGameObject().ActiveSelf());
}

}  // namespace
