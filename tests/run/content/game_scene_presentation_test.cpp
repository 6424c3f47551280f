#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_state_controller.hpp"
#include "engine/animation/clip_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/camera_controller.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/effects_controller.hpp"
#include "src/run/presentation/engine_sound.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/skid_marks.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/presentation/stunt_button.hpp"
#include "src/run/presentation/vehicle_effects.hpp"
#include "src/screens/button_effect.hpp"
#include "src/screens/hud.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/world/enemy_lane_move.hpp"
#include "src/world/enemy_sound.hpp"
#include "src/world/garage.hpp"
#include "src/world/quality_set.hpp"

namespace {

using engine::GameObject;

// The game scenes with their road population, each checked for the presentation objects a run
// relies on: a missing one shows no fault until a player misses a sound, a camera or a button.
class GameScenePresentationTest : public run_testing::RunFixture {
 protected:
  GameScenePresentationTest() { content::RegisterGameScenes(Host(), content::RoadPopulation::TrafficAndCoins); }

  template <typename T>
  static T* One() {
    const auto all = engine::FindObjectsOfType<T>(true);
    EXPECT_EQ(all.size(), 1u) << typeid(T).name();
    return all.empty() ? nullptr : all.front();
  }
  static const engine::AudioClip* Clip(const char* path) {
    return engine::Engine::Current().GetResources().Load<engine::AudioClip>(path);
  }
};

TEST_F(GameScenePresentationTest, EveryGameSceneHoldsTheRunsPresentation) {
  for (int scene = 1; scene <= game::kGameSceneCount; ++scene) {
    SCOPED_TRACE(scene);
    game::LoadingSettings::gameScene = static_cast<game::SceneType>(scene);
    if (scene == 1) {
      StartRun(1, game::GameMode::OneWay, scene);
    } else {
      game::LoadingSettings::acctualScene = static_cast<game::SceneType>(scene);
      Host().LoadScene("Game" + std::to_string(scene));
    }
    Step(2);
    ASSERT_EQ(Host().ActiveSceneName(), "Game" + std::to_string(scene));

    // The singletons, and the quality object's switch from Low.
    ASSERT_NE(One<game::SoundController>(), nullptr);
    EXPECT_EQ(game::QualitySet::DevicePerformance, game::PerformanceType::Medium);
    // Every voice of the scene has a clip with a length: a path without a clip record is silent.
    for (const engine::AudioSource* voice : engine::FindObjectsOfType<engine::AudioSource>(true)) {
      ASSERT_NE(voice->clip, nullptr) << voice->GetGameObject().Name();
      EXPECT_GT(voice->clip->Length(), 0.0f);
    }

    // The engine loop follows the bike.
    game::EngineSound* engineSound = One<game::EngineSound>();
    ASSERT_NE(engineSound, nullptr);
    const auto* loop = engineSound->GetGameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->clip, Clip("Sounds/engine"));
    EXPECT_TRUE(loop->loop);

    EXPECT_NE(One<engine::SkidMarkBuilder>(), nullptr);
    game::EffectsController* effects = One<game::EffectsController>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->bigEffect && effects->smallEffect && effects->playerCarEffect);

    // The board camera switch: the garage on the vehicle board, the HUD moved out of view.
    EXPECT_NE(One<game::CameraController>(), nullptr);
    EXPECT_NE(One<game::CameraSwitcher>(), nullptr);
    EXPECT_NE(One<game::Garage>(), nullptr);
    EXPECT_NE(One<game::HUD>(), nullptr);
    game::CameraSwitcher::Instance()->SetAppState(game::GuiController::BoardType::ChooseVehicle);
    EXPECT_TRUE(One<game::Garage>()->GetGameObject().ActiveSelf());
    game::CameraSwitcher::Instance()->SetAppState(game::GuiController::BoardType::Gameplay);
    EXPECT_FALSE(One<game::Garage>()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Host().GetModule<engine::RenderSettings>().ambientLight.a, 1.0f);

    // The stunt button with its touch button and press effect.
    game::StuntButton* stunt = One<game::StuntButton>();
    ASSERT_NE(stunt, nullptr);
    EXPECT_NE(stunt->Observer(), nullptr);
    EXPECT_NE(stunt->Effect(), nullptr);
    EXPECT_TRUE(stunt->activeTexture && stunt->inactiveTexture);

    // The bike's parts.
    GameObject& bike = Bike().GetGameObject();
    const auto* tilt = bike.GetComponent<game::ModelTilt>();
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->modelTransform && tilt->turnModelTransform && tilt->throttleModelTransform);
    EXPECT_FALSE(tilt->wheels.empty());
    ASSERT_TRUE(tilt->anim);
    EXPECT_TRUE(tilt->anim->HasClip("shake"));
    const auto* marks = bike.GetComponent<game::SkidMarks>();
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->singleSkidmark && marks->smokeParticle);  // one rear wheel, one strip
    EXPECT_NE(bike.GetComponentInChildren<engine::AnimationStateController>(), nullptr);
    const auto* lights = bike.GetComponent<game::VehicleEffects>();
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->headlights);
    EXPECT_EQ(lights->headlights->ActiveSelf(), scene >= 4);

    // Every traffic car shifts in its lane and plays the traffic loop.
    const auto cars = engine::FindObjectsOfType<game::EnemyCarControler>(true);
    ASSERT_FALSE(cars.empty());
    for (const game::EnemyCarControler* car : cars) {
      EXPECT_NE(car->GetGameObject().GetComponent<game::EnemyLaneMove>(), nullptr);
      const auto* sound = car->GetGameObject().GetComponentInChildren<game::EnemySound>(true);
      ASSERT_NE(sound, nullptr);
      const auto* source = sound->GetGameObject().GetComponent<engine::AudioSource>();
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->clip, Clip("Sounds/traffic"));
    }
  }
}

// The traffic loop is heard from the cars on the road only: parked cars of the pool stay silent
// at the start, and a car taken off the road falls silent until it is placed again.
TEST_F(GameScenePresentationTest, TheTrafficLoopFollowsTheCarsOnTheRoad) {
  StartRun(2, game::GameMode::TwoWay);
  const auto voices = [] {
    std::vector<const engine::AudioSource*> found;
    for (const game::EnemyCarControler* car : engine::FindObjectsOfType<game::EnemyCarControler>(true))
      if (const auto* sound = car->GetGameObject().GetComponentInChildren<game::EnemySound>(true))
        found.push_back(sound->GetGameObject().GetComponent<engine::AudioSource>());
    return found;
  };
  const std::size_t pool = voices().size();
  for (const float seconds : {3.6f, 10.0f, 10.0f}) {
    StepSeconds(seconds);
    int playing = 0;
    for (const engine::AudioSource* voice : voices()) {
      EXPECT_EQ(voice->IsPlaying(), voice->GetGameObject().ActiveInHierarchy()) << voice->GetGameObject().Name();
      playing += voice->IsPlaying() ? 1 : 0;
    }
    EXPECT_GT(playing, 0);
    EXPECT_LT(static_cast<std::size_t>(playing), pool);
  }
}

// The board camera switch reloads the level's game scene on the back key.
TEST_F(GameScenePresentationTest, EscapeReloadsTheGameScene) {
  game::LoadingSettings::gameScene = game::SceneType::Game2;
  StartRun(1, game::GameMode::OneWay, 2);
  Step(3);
  const engine::ObjectId before = game::CameraSwitcher::Instance()->Id();
  Host().GetInput().SetKey(engine::KeyCode::Escape, true);
  Step();
  Host().GetInput().SetKey(engine::KeyCode::Escape, false);
  ASSERT_TRUE(StepUntil([&] { return engine::LookUpObject(before) == nullptr; }, 5.0f));
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Game2");
  ASSERT_NE(game::CameraSwitcher::Instance(), nullptr);
  EXPECT_NE(game::CameraSwitcher::Instance()->Id(), before);
}

}  // namespace
