#pragma once

#include "engine/engine.hpp"

namespace game {

class PlayerVehicle;

// Sets the frame rate and finds the lane-block world's player vehicle on demand.
class LevelManager : public engine::Component {
 public:
  static LevelManager* Instance();

  // The scene's lane-world player vehicle, looked up on first use and cached; none in the track
  // world.
  game::PlayerVehicle* PlayerVehicle();
  [[nodiscard]] static int GetTargetFrameRate() { return 60; }

 private:
  static engine::Ref<LevelManager> instance_;
  engine::Ref<game::PlayerVehicle> playerVehicle_;
};

}  // namespace game
