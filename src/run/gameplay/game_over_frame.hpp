/*
 * Holds references to the title objects and the next-level button, which SetFrame turns on or off
 * as a group. The switching helpers are static and touch no members, so they work on objects
 * outside the frame too.
 */
#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

// A results frame that shows either the game-over or the race-over titles.
class GameOverFrame : public engine::Component {
 public:
  static GameOverFrame* Instance();

  void SetFrame(bool raceOver);
  // Either pointer may be null; that side is then left alone.
  static void ChangeActiveObjects(engine::GameObject* active, engine::GameObject* inactive);
  static void ChangeActiveObjects(const std::vector<engine::Ref<engine::GameObject>>& active,
                                  const std::vector<engine::Ref<engine::GameObject>>& inactive);

  engine::Ref<engine::GameObject> nextLevelButton;
  engine::Ref<engine::GameObject> txtGameOver;
  engine::Ref<engine::GameObject> txtRaceOver;
  engine::Ref<engine::GameObject> txtNext;
  engine::Ref<engine::GameObject> txtSkip;
  // The value last passed to SetFrame, false until the first call.
  bool isRaceOver = false;

 private:
  static engine::Ref<GameOverFrame> instance_;
};

}  // namespace game
