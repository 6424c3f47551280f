#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

class EnemyVehicle;
class TerrainElement;

// The lane-block world's waypoint traffic: a pool of car copies, two placed on each block a few
// frames after it joins the road, alternating between the left and the right half of the lanes.
//
// The manager remembers every copy it made: parking is idempotent (a car is never in the pool
// twice), and switching the traffic off parks every copy, those never activated included.
class EnemyVehicleManager : public engine::Component {
 public:
  static EnemyVehicleManager* Instance();

  void Awake() override;
  void Start() override;

  void SetVehicleDisabled(EnemyVehicle& vehicle);
  void ChangeVehiclesActivityState(bool isActive);
  void OnDisableVehicles() { DisableVehiclesEvent.Raise(); }
  // The fill routine's body (three frame ends after the block was placed).
  void FillBlock(TerrainElement& block);

  // Raised with every car placed on a block (the headless player counts them).
  engine::Event<EnemyVehicle&> VehiclePlaced{"EnemyVehicleManager.VehiclePlaced"};

  std::vector<engine::Ref<EnemyVehicle>> enemyVehicleTemplates;
  engine::Ref<engine::GameObject> vehiclesInstancesParent;
  int vehicleInstancesCount = 10;
  int vehiclesPerBlock = 2;
  std::vector<engine::Ref<EnemyVehicle>> unusedVehicles;
  engine::Event<> DisableVehiclesEvent{"EnemyVehicleManager.DisableVehiclesEvent"};
  bool doNotSpawn = false;
  int numOfEmptySegmentsFromTheBeggining = 1;
  int counterSpawnedObstacles = 0;
  bool leftSide = true;

 private:
  void OnElementPlaced(TerrainElement& block);
  engine::Routine FillAfterThreeFrames(engine::Ref<TerrainElement> block);
  [[nodiscard]] bool InPool(const EnemyVehicle& vehicle) const;

  static engine::Ref<EnemyVehicleManager> instance_;
  std::vector<engine::Ref<EnemyVehicle>> allVehicles_;
  std::vector<std::pair<int, int>> takenSpots_;
  bool lanesReported_ = false;
};

}  // namespace game
