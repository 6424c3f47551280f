#pragma once

#include "engine/engine.hpp"

namespace game::Quests {

class Event;

// Raises its channel with 1 when a level is completed without any collision since it started.
class NoDamageChecker : public engine::Component {
 public:
  void Awake() override;

  Event* levelCompleatedWithNoDamage = nullptr;

 private:
  bool noCollision_ = false;
};

}  // namespace game::Quests
