#pragma once

#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace game {

class LaneVehicleContoller;
class RespawnController;
class VehicleBehaviour;

// Creates the player's vehicle for a run from the shipped templates "Vehicles/Bike" followed by
// the vehicle index, and keeps the record of the lane-block world's player vehicle.
class PlayerCarsManager : public engine::Component {
 public:
  static constexpr std::string_view Path = "Vehicles/Bike";
  static constexpr int kBikeCount = 10;

  // The lane-block world's player vehicle; filled in the scene for that world only (its vehicle
  // behaviour and model types belong to the lane-block world).
  struct PlayerCar {
    PlayerCar() = default;
    // The record of a vehicle: its object, model object and renderer come from the behaviour.
    PlayerCar(VehicleBehaviour* vehicle, RespawnController* respawn, LaneVehicleContoller* vehicleController,
              engine::Component* model);

    engine::Ref<VehicleBehaviour> vehicleBehaviour;
    engine::Ref<engine::GameObject> trans;
    engine::Ref<engine::GameObject> modelTrans;
    engine::Ref<engine::Component> rend;
    engine::Ref<RespawnController> respawnController;
    engine::Ref<LaneVehicleContoller> laneVehicleController;
    engine::Ref<engine::Component> modelBehaviour;
  };

  static PlayerCarsManager* Instance();

  // Creates one copy of the bike template of vehicle index `id` at the template's own pose,
  // without a parent. An index without a template (outside 0..9, or not shipped) falls back to
  // "Vehicles/Bike0" with a warning. False when nothing could be created.
  bool SetPlayerVehicle(int id);
  // The same with the path "Vehicles/" followed by `resourcesName`.
  bool SetPlayerVehicle(std::string_view resourcesName);

  [[nodiscard]] engine::GameObject* CarObject() const { return carObject.Get(); }

  PlayerCar actualCar;
  engine::Ref<engine::GameObject> carObject;

 private:
  bool Create(const std::string& path);

  static engine::Ref<PlayerCarsManager> instance_;
};

}  // namespace game
