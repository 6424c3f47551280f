/*
 * Builds a template path from a vehicle index or a resource name and creates one object from it,
 * kept in carObject. Index calls check the range and the template first and fall back to index 0,
 * while named calls go straight to Create. The PlayerCar constructor is separate from this and
 * gathers its references from an existing vehicle.
 */
#include "src/run/bike/player_cars_manager.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/respawn_controller.hpp"
#include "src/world/lane_vehicle_contoller.hpp"
#include "src/world/vehicle_behaviour.hpp"

namespace game {

engine::Ref<PlayerCarsManager> PlayerCarsManager::instance_;

PlayerCarsManager* PlayerCarsManager::Instance() { return CachedInstance(instance_); }

PlayerCarsManager::PlayerCar::PlayerCar(VehicleBehaviour* vehicle, RespawnController* respawn,
                                        LaneVehicleContoller* vehicleController, engine::Component* model)
    : vehicleBehaviour(vehicle),
      respawnController(respawn),
      laneVehicleController(vehicleController),
      modelBehaviour(model) {
  // Without a vehicle the object, model object and renderer stay empty, but the references passed
  // in are already stored.
  if (!vehicle) return;
  trans = &vehicle->GetGameObject();
  if (engine::Transform* modelPlacement = vehicle->modelTrans.Get()) modelTrans = &modelPlacement->GetGameObject();
  rend = vehicle->rend.Get();
}

bool PlayerCarsManager::SetPlayerVehicle(int id) {
  std::string path = std::string(Path) + std::to_string(id);
  // Both tests must pass: index 12 falls back even if a template with that path exists.
  const bool known = id >= 0 && id < kBikeCount && engine::Engine::Current().GetResources().HasTemplate(path);
  if (!known) {
    const std::string fallback = std::string(Path) + "0";
    engine::Debug::LogWarning("PlayerCarsManager: no bike template \"" + path + "\"; creating \"" + fallback +
                              "\" instead");
    path = fallback;
  }
  return Create(path);
}

bool PlayerCarsManager::SetPlayerVehicle(std::string_view resourcesName) {
  return Create("Vehicles/" + std::string(resourcesName));
}

bool PlayerCarsManager::Create(const std::string& path) {
  engine::GameObject* copy = engine::Instantiate(path);
  // Also assigned on failure, so carObject then no longer refers to an earlier vehicle.
  carObject = copy;
  return copy != nullptr;
}

}  // namespace game
