/*
 * Checks the engine loop's pitch and when the loop plays. The pitch tests set a speed and throttle
 * and run one fixed step by hand; the playback test raises pause, sound, steering and end-of-run
 * changes in sequence and reads the audio source after each. The gear list depends on the speed
 * limits and gear count at StartSound, so a test that changes them has to call it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/engine_sound.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"

namespace {

class EngineSoundTest : public run_testing::RunFixture {
 protected:
  void SetUp() override {
    StartRun();
    Step();
    engine_ = engine::FindObjectOfType<game::EngineSound>();
    ASSERT_NE(engine_, nullptr);
    // The tuning of the examples: speeds 20 to 100 in three gears.
    game::Conf::minSpeed = 20.0f;
    game::Conf::maxSpeed = 100.0f;
    engine_->StartSound();
  }

  // One pitch step at `speed` with the throttle input held or not.
  float PitchAt(float speed, bool held) {
    // Calls FixedUpdate directly, so nothing else moves the speed between setting it and reading
    // the pitch.
    Bike().speed = speed;
    game::InputReceiver::Instance()->throttleInput = held ? 1.0f : 0.0f;
    engine_->FixedUpdate();
    return engine_->Source()->pitch;
  }

  game::EngineSound* engine_ = nullptr;
};

TEST_F(EngineSoundTest, PitchFollowsTheSpeedThroughTheGears) {
  EXPECT_TRUE(engine_->Source()->loop);
  EXPECT_EQ(engine_->Source()->clip->Name(), "engine");
  // Released, the top speed divides: 0.25 + 40 / 100 * 1.75 = 0.95. Held, 60 lies in the gear that
  // ends at 20 + 2 * 80 / 3 = 73.33, which gives about 1.20.
  EXPECT_NEAR(PitchAt(60.0f, false), 0.95f, 1e-5f);
  EXPECT_NEAR(PitchAt(60.0f, true), 0.25f + 40.0f / (220.0f / 3.0f) * 1.75f, 1e-4f);  // gear top 73.33
  // On a boundary the previous gear's top stays.
  const float top = engine_->actualGearMaxSpeed;
  EXPECT_NEAR(PitchAt(engine_->SpeedSteps()[1], true), 0.25f + (engine_->SpeedSteps()[1] - 20.0f) / top * 1.75f, 1e-4f);
  EXPECT_FLOAT_EQ(engine_->actualGearMaxSpeed, top);
  EXPECT_FLOAT_EQ(PitchAt(19.9f, true), 0.25f);
  // No gear found yet: the whole range divides.
  engine_->actualGearMaxSpeed = 0.0f;
  EXPECT_NEAR(PitchAt(100.0f, true), 0.25f + 80.0f / 100.0f * 1.75f, 1e-5f);
}

TEST_F(EngineSoundTest, PauseSteerLockAndTheSwitchStopAndRestartTheLoop) {
  game::SoundController& sound = *game::SoundController::Instance();
  game::GuiController& boards = *game::GuiController::Instance();
  // Starts from unlocked steering. Each row below builds on the state the earlier rows left, so
  // their order matters: the first resume plays only because the sound was switched back on during
  // the pause.
  State().OnSteerStateChange(false);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool playing;
  };
  const std::vector<Case> cases = {
      {"pause", [&] { boards.PauseEvent.Raise(true); }, false},
      {"switch off while paused", [&] { sound.SetSound(false); }, false},
      {"switch on while paused", [&] { sound.SetSound(true); }, false},
      {"resume", [&] { boards.PauseEvent.Raise(false); }, true},
      {"switch off", [&] { sound.SetSound(false); }, false},
      {"resume with the sound off", [&] { boards.PauseEvent.Raise(false); }, false},
      {"switch on", [&] { sound.SetSound(true); }, true},
      {"steer lock", [&] { State().OnSteerStateChange(true); }, false},
      {"switch on while locked", [&] { sound.SetSound(true); }, false},
      {"unlock", [&] { State().OnSteerStateChange(false); }, true},
      {"run end", [&] { Run().eventEndGame.Raise(game::GameplayController::EndGameType::EndRace); }, false},
      {"switch on after the end", [&] { sound.SetSound(true); }, false},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(engine_->Source()->IsPlaying(), c.playing) << c.what;
  }
}

}  // namespace

// Gear settings that never reach the top speed give no gear list and one error, however often
// the sound starts; the pitch then follows the whole range.
TEST_F(EngineSoundTest, GearsThatNeverReachTheTopGiveNoGearList) {
  struct Case {
    int gears;
    float min, max;
  };
  // Covers no gears, a negative count and a minimum above the maximum. The rows call StartSound
  // six times in all, and the single error counted below spans all of them.
  for (const Case c : {Case{0, 20.0f, 100.0f}, Case{-2, 20.0f, 100.0f}, Case{3, 100.0f, 20.0f}}) {
    SCOPED_TRACE(c.gears);
    engine_->numOfGears = c.gears;
    game::Conf::minSpeed = c.min;
    game::Conf::maxSpeed = c.max;
    engine_->StartSound();
    engine_->StartSound();
    EXPECT_TRUE(engine_->SpeedSteps().empty());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  game::Conf::minSpeed = 20.0f;
  game::Conf::maxSpeed = 100.0f;
  engine_->numOfGears = 0;
  engine_->StartSound();
  // With no gear list a held throttle gives 0.95, the same as a released one at this speed.
  EXPECT_NEAR(PitchAt(60.0f, true), 0.25f + 40.0f / 100.0f * 1.75f, 1e-4f);
}
