/*
 * Writes a fixed target frame rate into the display module at start, and answers lookups of scene
 * objects through cached references.
 */
#include "src/run/gameplay/level_manager.hpp"

#include "engine/render/display.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/presentation/vehicle_cameras.hpp"
#include "src/world/player_vehicle.hpp"

namespace game {

engine::Ref<LevelManager> LevelManager::instance_;

LevelManager* LevelManager::Instance() { return CachedInstance(instance_); }

void LevelManager::Start() {
  engine::Engine::Current().GetModule<engine::Display>().targetFrameRate = GetTargetFrameRate();
}

// The return type needs its namespace because inside the class the plain name PlayerVehicle means
// this method.
game::PlayerVehicle* LevelManager::PlayerVehicle() { return CachedInstance(playerVehicle_); }

VehicleCameras* LevelManager::VehicleCamera() { return CachedInstance(vehicleCamera_); }

}  // namespace game
