/*
 * Logs before raising, so the line precedes whatever the listeners log.
 */
#include "src/economy/quests/quest_event.hpp"

namespace game::Quests {

void Event::Invoke(int value) {
  engine::Debug::Log(invokedLine_);
  Invoked.Raise(value);
}

}  // namespace game::Quests
