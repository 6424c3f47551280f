#pragma once

#include "engine/engine.hpp"

namespace game {
class UserInterface;
namespace Quests {
class Event;
}
}  // namespace game

namespace content {

// The quest channel at `path` ("Quests/<Name>"), registered on first use, so the scenes and the
// quests always share one asset whichever registers first.
game::Quests::Event* QuestChannel(engine::Engine& engine, const char* path);

// The quests the window offers, on the channels the run and the screens raise: a first quest for
// a new game, the ad quest, and goals on overtakes, near misses, wheelies, combos, clean levels,
// upgrades, collected diamonds, continues and multiplied rewards (one of them counts the best
// combo rather than a sum, two can be claimed only once).
void RegisterQuestSet(engine::Engine& engine);

// The quests window of the screen controller: three slots and a close button ("QuestsClose").
void BuildQuestsWindow(engine::GameObject& root, game::UserInterface& screens);

}  // namespace content
