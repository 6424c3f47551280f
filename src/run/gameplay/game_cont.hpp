#pragma once

#include <string_view>

#include "engine/engine.hpp"

namespace game {

// A minimal run flow that the run controller superseded: it starts a level timer when it
// starts, announces the start, and announces the end when the level time has passed or when
// it is told that the distance was driven. It acts only where a scene holds one, and then only
// through its log lines.
class GameCont final : public engine::Component {
 public:
  enum class EndGameType { TimeOut = 0, LiveEnd = 1, EndRace = 2 };

  static engine::Event<> eventStartGame;
  static engine::Event<EndGameType> eventEndGame;
  static engine::Ref<GameCont> ins;

  bool isEndGame = false;
  float passedTime = 0.0f;  // seconds of game time since the timer started

  void Awake() override { ins = this; }
  // Subscribes its own end handler, then logs "[StartGame]", starts the timer and raises the
  // start.
  void Start() override;

  void StartTimer();
  void StopTimer();
  void PlayerVehicleDrivenDistance() { eventEndGame.Raise(EndGameType::EndRace); }

  static std::string_view EndGameTypeName(EndGameType type);
  static void ResetForTests();

 private:
  // "Timer": counts game time from 0 and raises the time-out at the first end of frame that
  // finds at least Conf.durationTimeLevel counted.
  engine::Routine Timer();
  void HandleeventEndGame(EndGameType type);
  // Nothing calls it.
  void EndGame(EndGameType type);
};

}  // namespace game
