#pragma once

#include "engine/engine.hpp"

namespace game {

// The continue offer's caption: one for a crash, one for the level time running out.
class GOPController : public engine::Component {
 public:
  // The scene's caption switch; logs "GOPController not found!" at error level when absent.
  static GOPController* Instance();

  void SetBoard(bool isTimeOver);

  engine::Ref<engine::GameObject> crashObject;
  engine::Ref<engine::GameObject> timeObject;

 private:
  static engine::Ref<GOPController> instance_;
};

}  // namespace game
