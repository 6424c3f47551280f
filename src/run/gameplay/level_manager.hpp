#pragma once

#include "engine/engine.hpp"

namespace game {

class PlayerVehicle;
class VehicleCameras;

// Sets the frame rate and finds the lane-block world's player vehicle and camera on demand.
class LevelManager : public engine::Component {
 public:
  static LevelManager* Instance();

  // The target frame rate becomes 60.
  void Start() override;

  // The scene's lane-world player vehicle, looked up on first use and cached; none in the track
  // world.
  game::PlayerVehicle* PlayerVehicle();
  // The scene's lane-world vehicle camera, likewise.
  VehicleCameras* VehicleCamera();
  [[nodiscard]] static int GetTargetFrameRate() { return 60; }

 private:
  static engine::Ref<LevelManager> instance_;
  engine::Ref<game::PlayerVehicle> playerVehicle_;
  engine::Ref<VehicleCameras> vehicleCamera_;
};

}  // namespace game
