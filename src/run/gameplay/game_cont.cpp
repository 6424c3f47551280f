/*
 * Runs a level timer and announces the start and end of a run through static events. Start
 * subscribes the end handler, launches the timer and raises the start; the timer raises the
 * time-out. The end handler only logs, so isEndGame and the timer are left as they are.
 */
#include "src/run/gameplay/game_cont.hpp"

#include <string>

#include "src/foundation/values/conf.hpp"

namespace game {

engine::Event<> GameCont::eventStartGame{"GameCont.eventStartGame"};
engine::Event<GameCont::EndGameType> GameCont::eventEndGame{"GameCont.eventEndGame"};
engine::Ref<GameCont> GameCont::ins;

std::string_view GameCont::EndGameTypeName(EndGameType type) {
  switch (type) {
    case EndGameType::TimeOut: return "TimeOut";
    case EndGameType::LiveEnd: return "LiveEnd";
    case EndGameType::EndRace: return "EndRace";
  }
  return "Unknown";
}

void GameCont::ResetForTests() {
  eventStartGame.Clear();
  eventEndGame.Clear();
  ins.Reset();
}

void GameCont::Start() {
  eventEndGame.Add(this, &GameCont::HandleeventEndGame);
  engine::Debug::Log("[StartGame]");
  StartTimer();
  eventStartGame.Raise();
}

void GameCont::StartTimer() {
  engine::Debug::Log("[StartTimer]");
  // Stopping first means a second call restarts the count instead of running two timers.
  StopRoutine("Timer");
  StartRoutine("Timer", Timer());
}

void GameCont::StopTimer() {
  engine::Debug::Log("[StopTimer]");
  StopRoutine("Timer");
}

engine::Routine GameCont::Timer() {
  passedTime = 0.0f;
  float noted = engine::Time::GameTime();
  for (;;) {
    // Tested before the first wait, so a duration of zero or less times out on the first pass. The
    // return keeps it to one time-out per timer.
    if (passedTime >= Conf::durationTimeLevel) {
      eventEndGame.Raise(EndGameType::TimeOut);
      co_return;
    }
    const float now = engine::Time::GameTime();
    passedTime += now - noted;
    noted = now;
    co_await engine::EndOfFrame{};
  }
}

void GameCont::HandleeventEndGame(EndGameType type) {
  engine::Debug::Log("[HandleeventEndGame]: " + std::string(EndGameTypeName(type)));
}

void GameCont::EndGame(EndGameType type) {
  engine::Debug::Log("[EndGame]: " + std::string(EndGameTypeName(type)));
  StopTimer();
}

}  // namespace game
