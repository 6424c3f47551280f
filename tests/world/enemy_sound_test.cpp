/*
 * Takes one traffic sound through a fixed sequence of run, pause, switch and steering events and
 * checks after each whether its audio source is playing. The cases share one sound and build on
 * the state left by those before them, so they cannot be reordered or run alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/audio.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/world/enemy_sound.hpp"

namespace {

class EnemySoundTest : public run_testing::RunFixture {
 protected:
  void SetUp() override {
    StartRun();
    Step();
    engine::GameObject* car = engine::GameObject::Create("CarSound");
    source_ = car->AddComponent<engine::AudioSource>();
    source_->clip = Host().GetResources().Load<engine::AudioClip>("Sounds/traffic");
    // Looping keeps the clip from ending by itself, so silence has to come from an event.
    source_->loop = true;
    sound_ = car->AddComponent<game::EnemySound>();
  }

  engine::AudioSource* source_ = nullptr;
  game::EnemySound* sound_ = nullptr;
};

TEST_F(EnemySoundTest, SilentUntilTheRunStartsThenFollowsPauseLockAndSwitch) {
  game::SoundController& sound = *game::SoundController::Instance();
  game::GuiController& boards = *game::GuiController::Instance();
  struct Case {
    const char* what;
    std::function<void()> act;
    bool playing;
  };
  // Switching the sound on does not override a pause; playing resumes with the game. The steer
  // lock differs: it stops the sound once but does not block it, so a car placed while locked
  // plays.
  const std::vector<Case> cases = {
      {"placed before the start", [&] { sound_->PlaySound(); }, false},
      {"switch on before the start", [&] { sound.SetSound(true); }, false},
      {"run start", [&] { sound_->StartSound(); }, true},
      {"pause", [&] { boards.PauseEvent.Raise(true); }, false},
      {"switch on while paused", [&] { sound.SetSound(true); }, false},
      {"resume", [&] { boards.PauseEvent.Raise(false); }, true},
      {"switch off", [&] { sound.SetSound(false); }, false},
      {"placed with the sound off", [&] { sound_->PlaySound(); }, false},
      {"switch on", [&] { sound.SetSound(true); }, true},
      {"steer lock", [&] { State().OnSteerStateChange(true); }, false},
      {"placed while locked", [&] { sound_->PlaySound(); }, true},
      {"run end", [&] { Run().eventEndGame.Raise(game::GameplayController::EndGameType::EndRace); }, false},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(source_->IsPlaying(), c.playing) << c.what;
  }
}

}  // namespace
