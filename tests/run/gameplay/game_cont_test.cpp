/*
 * Runs `GameCont` alone in a bare scene with a one-second level time and checks when its timer
 * ends the run. The fixture counts start events and collects the end reasons, and the tests step
 * quarter-second frames and compare the list. The events and the level time are static, so they
 * are reset both before and after a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/gameplay/game_cont.hpp"
#include "support/scene_fixture.hpp"

namespace {

using game::GameCont;
using End = GameCont::EndGameType;

// Quarter-second frames keep the game clock exact.
constexpr float kFrame = 0.25f;

class GameContTest : public testing_support::SceneFixture {
 protected:
  // The handlers capture `this` while the events are static, so they must not outlive the fixture.
  // The level time is set after the reset to defaults, which would otherwise overwrite it.
  GameContTest() {
    GameCont::ResetForTests();
    game::Conf::ResetToDefaults();
    game::Conf::durationTimeLevel = 1.0f;
    GameCont::eventStartGame.Add([this] { ++starts; });
    GameCont::eventEndGame.Add([this](End type) { ends.push_back(type); });
  }
  ~GameContTest() override {
    GameCont::ResetForTests();
    game::Conf::ResetToDefaults();
  }

  GameCont& Make() {
    auto* flow = engine::GameObject::Create("GameCont")->AddComponent<GameCont>();
    Step(1, kFrame);  // starts
    return *flow;
  }

  int starts = 0;
  std::vector<End> ends;
};

TEST_F(GameContTest, StartsTheTimerAndEndsAtTheFirstEndOfFrameWithTheLevelTime) {
  GameCont& flow = Make();
  EXPECT_EQ(GameCont::ins.Get(), &flow);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[StartGame]"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[StartTimer]"));

  // Three frames of 0.25 s give exactly 0.75 s, so the frame in `Make` that started the timer adds
  // nothing.
  Step(3, kFrame);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(flow.passedTime, 0.75f);
  engine::Time::SetTimeScale(0.0f);  // paused: the timer stands
  Step(8, kFrame);
  EXPECT_EQ(flow.passedTime, 0.75f);
  engine::Time::SetTimeScale(1.0f);
  Step(1, kFrame);  // 1 s counted at this end of frame; the next check ends the run
  EXPECT_TRUE(ends.empty());
  Step(1, kFrame);
  EXPECT_EQ(ends, (std::vector<End>{End::TimeOut}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[HandleeventEndGame]: TimeOut"));
  // Two more seconds, twice the level time, show that the time-out is raised once and not again.
  Step(8, kFrame);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(GameContTest, ADrivenDistanceEndsTheRaceButTheTimerRunsOn) {
  GameCont& flow = Make();
  flow.PlayerVehicleDrivenDistance();
  EXPECT_EQ(ends, (std::vector<End>{End::EndRace}));
  EXPECT_TRUE(log.Contains("[HandleeventEndGame]: EndRace"));
  // Six frames are 1.5 s, past the one-second level time, so TimeOut still follows EndRace.
  Step(6, kFrame);
  EXPECT_EQ(ends, (std::vector<End>{End::EndRace, End::TimeOut}));

  flow.StartTimer();  // restarts from zero
  flow.StopTimer();
  EXPECT_TRUE(log.Contains("[StopTimer]"));
  // Two seconds pass without a third entry, because the restarted timer was stopped.
  Step(8, kFrame);
  EXPECT_EQ(ends.size(), 2u);

  // Its own subscription ends with it.
  engine::Destroy(&flow.GetGameObject());
  // The frame lets the destruction take effect, and the log is cleared because earlier runs
  // already wrote the text searched for below.
  Step(1, kFrame);
  log.Clear();
  GameCont::eventEndGame.Raise(End::LiveEnd);
  EXPECT_FALSE(log.Contains("[HandleeventEndGame]"));
}

TEST_F(GameContTest, ALevelTimeOfZeroEndsTheRunAsTheTimerStarts) {
  // The zero has to be set before `Make`, whose single frame both starts the timer and ends the
  // run.
  game::Conf::durationTimeLevel = 0.0f;
  Make();
  EXPECT_EQ(ends, (std::vector<End>{End::TimeOut}));
}

}  // namespace
