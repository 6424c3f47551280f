#pragma once

#include <map>
#include <vector>

#include "engine/engine.hpp"
#include "src/run/powerups/power_up_type.hpp"

namespace game {

class PowerUp;
class TerrainElement;

// The older pickup spawner of the lane-block world: a pool of pickups parked 100 units below the
// origin, placed on the first waypoints of a block's lanes three frame ends after the block is
// placed, and taken back when the block leaves the road. Nothing in the game builds its pool or
// hands it the block events; a scene that wants it calls `InitPowerUpInstances` and subscribes
// `OnElementPlaced` and `OnElementDisabled` to the road's block events.
class PowerUpsManager : public engine::Component {
 public:
  static PowerUpsManager* Instance();

  // Creates "PowerUpsInstances" below the manager with `powerUpInstancesCount` switched-off
  // copies of each template, named after it with "_" and the copy's number from 0.
  void InitPowerUpInstances();

  // A block joined the road: its pickups are placed at the third frame end from now.
  void OnElementPlaced(TerrainElement& block);
  // A block left the road: its pickups go back to the pool, switched off.
  void OnElementDisabled(TerrainElement& block);

  // Places pickups on the block's slots (the body of the delayed placing).
  void SpawnPowerUps(TerrainElement& block);
  // One draw against the rate's skip counter; none while blocks are skipped, and none from an
  // empty pool. A rate of 0 or less never gives one.
  PowerUp* GetRandomPowerUp();

  // A pickup was taken: announced with `PowerUpPicked`, then switched off.
  void RegisterPowerUpPickAction(PowerUp& powerUp);
  void RotateToNormal(engine::Vector3 normal, engine::Transform& objectTransform) const;

  [[nodiscard]] float NumOfPowerUpsPerTerrainBlock() const { return numOfPowerUpsPerTerrainBlock; }
  void SetNumOfPowerUpsPerTerrainBlock(float rate) { numOfPowerUpsPerTerrainBlock = rate; }

  engine::Event<PowerUp&> PowerUpPicked{"PowerUpsManager.PowerUpPicked"};

  std::vector<engine::Ref<PowerUp>> powerUpTypes;  // templates: pickups of the scene
  int powerUpsPerBlock = 1;
  int powerUpInstancesCount = 10;
  std::vector<engine::Ref<PowerUp>> unusedPowerUps;
  // Each placed block's slots, by the block's object; an empty slot holds none.
  std::map<engine::ObjectId, std::vector<engine::Ref<PowerUp>>> usedPowerUps;
  float numOfPowerUpsPerTerrainBlock = 0.0f;
  int numOfBlockPassedSinceLastPowerUpSpawn = 0;
  engine::Ref<engine::GameObject> powerUpsInstancesParent;
  std::map<PowerUpType, int> spawnedPowerUpTypeAmount;
  int numOfEmptySegmentsFromTheBeggining = 0;

 private:
  engine::Routine SpawnAfterThreeFrames(engine::Ref<TerrainElement> block);
  // Keeps a candidate whose kind is upgraded or was never placed.
  [[nodiscard]] bool Placeable(const PowerUp& candidate) const;

  static engine::Ref<PowerUpsManager> instance_;
  bool lanesReported_ = false;
};

}  // namespace game
