#include "content/world/world_templates.hpp"

#include "content/world/coin_templates.hpp"
#include "content/world/police_templates.hpp"
#include "content/world/traffic_templates.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/coins_spawner.hpp"
#include "src/world/enemy_cars_manager.hpp"

namespace content {

namespace {

// Only drive-control triggers react to drive-control triggers; coins react only to the player's
// layer (and the trigger behind the player, which ignores them); the cars' "CarTrigger" volumes
// meet only the bike's respawn ghost, which is on that layer too.
void KeepLayersApart(engine::Engine& engine) {
  engine::LayerNames& names = engine.GetLayers();
  const int drive = names.NameToLayer(game::Layers::EnemyDriveControl);
  const int coin = names.NameToLayer(game::Layers::Coin);
  const int car = names.NameToLayer(game::Layers::Car);
  const int carTrigger = names.NameToLayer(game::Layers::CarTrigger);
  engine::PhysicsWorld& physics = engine.GetModule<engine::PhysicsWorld>();
  for (int layer = 0; layer < engine::LayerNames::kCount; ++layer) {
    if (drive >= 0 && layer != drive) physics.IgnoreLayerCollision(drive, layer, true);
    if (coin >= 0 && layer != car) physics.IgnoreLayerCollision(coin, layer, true);
    if (carTrigger >= 0 && layer != carTrigger) physics.IgnoreLayerCollision(carTrigger, layer, true);
  }
}

}  // namespace

void RegisterWorldTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.GetResources();
  for (const TrafficCarType& type : kTrafficCarTypes)
    resources.RegisterTemplate(TrafficCarPath(type), [type] { return BuildTrafficCar(type); });
  resources.RegisterTemplate(kCoinPath, [] { return BuildCoin(); });
  resources.RegisterTemplate(kCoinPickEffectPath, [] { return BuildCoinPickEffect(); });
  resources.RegisterTemplate(kPoliceCarPath, [] { return BuildPoliceCar(); });
  KeepLayersApart(engine);
}

// The settings are written while the object is off, so the component is created (and builds its
// pool) with them, inside a scene build or not.
game::EnemyCarsManager* CreateTraffic() {
  KeepLayersApart(engine::Engine::Current());  // the layer table is set by the time a scene is built
  engine::GameObject* object = engine::GameObject::Create("EnemyCarsManager");
  object->SetActive(false);
  auto* traffic = object->AddComponent<game::EnemyCarsManager>();
  for (const TrafficCarType& type : kTrafficCarTypes) {
    traffic->prefsEnemyCars.push_back(TrafficCarPath(type));
    traffic->enemysInstancesCount.push_back(type.copies);
  }
  object->SetActive(true);
  return traffic;
}

game::CoinsSpawner* CreateCoins() {
  engine::GameObject* object = engine::GameObject::Create("CoinsSpawner");
  object->SetActive(false);
  auto* coins = object->AddComponent<game::CoinsSpawner>();
  coins->coinsTypes.push_back(kCoinPath);
  coins->coinsInstancesCount = kCoinsPerTemplate;
  coins->emptySegmentsFromTheBeginning = kEmptyCoinSegments;
  object->SetActive(true);
  return coins;
}

}  // namespace content
