#include "src/run/gameplay/level_manager.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/world/player_vehicle.hpp"

namespace game {

engine::Ref<LevelManager> LevelManager::instance_;

LevelManager* LevelManager::Instance() { return CachedInstance(instance_); }

game::PlayerVehicle* LevelManager::PlayerVehicle() { return CachedInstance(playerVehicle_); }

}  // namespace game
