#pragma once

#include <climits>
#include <map>
#include <vector>

#include "engine/engine.hpp"

namespace game {

class Obstacle;
class TerrainElement;

// The lane-block world's static obstacles: a pool parked below the world, placed at lane ends of
// a block when the coin spawner announces the block (`CoinsSpawner.CoinsSetEvent`) and taken
// back 0.75 s after the block leaves the road.
class TerrainObstacleManager : public engine::Component {
 public:
  static TerrainObstacleManager* Instance();

  // int(1 / rate) without undefined conversions: a rate of 0 or less never draws (the largest
  // int); a quotient beyond the int range is clamped to it.
  [[nodiscard]] static int SlotsBetweenObstacles(float rate);

  void Awake() override;

  [[nodiscard]] float NumOfStaticObstaclesPerTerrainBlock() const { return numOfStaticObstaclesPerTerrainBlock; }
  void SetNumOfStaticObstaclesPerTerrainBlock(float rate) { numOfStaticObstaclesPerTerrainBlock = rate; }
  void ChangeObstaclesActivityState(bool isActive);
  void OnDisableObstacles() { DisableObstaclesEvent.Raise(); }
  void RotateToNormal(engine::Vector3 normal, engine::Transform& objectTransform) const;

  // The fill routine's body (three frame ends after the coin spawner's announcement).
  void SpawnObstacles(TerrainElement& block);
  // One draw against the rate's skip counter; none when skipped or the pool is empty.
  Obstacle* GetRandomObstacle();

  engine::Event<TerrainElement&> ObstaclesSetEvent{"TerrainObstacleManager.ObstaclesSetEvent"};
  engine::Event<> DisableObstaclesEvent{"TerrainObstacleManager.DisableObstaclesEvent"};

  std::vector<engine::Ref<Obstacle>> obstacleTypes;  // template objects of the scene
  int obstacleInstancesCount = 10;
  int obstaclePerBlock = 2;
  std::vector<engine::Ref<Obstacle>> unusedObstacles;
  std::map<engine::ObjectId, std::vector<engine::Ref<Obstacle>>> usedObstacles;
  engine::Ref<engine::GameObject> playerCar;
  float numOfStaticObstaclesPerTerrainBlock = 0.0f;
  int numOfBlockPassedSinceLastObstacleSpawn = 0;
  engine::Ref<engine::GameObject> obstacleInstancesParent;
  bool doNotSpawn = false;
  int numOfEmptySegmentsFromTheBeggining = 0;

 private:
  void OnCoinsSet(TerrainElement& block);
  void OnElementDisabled(TerrainElement& block);
  engine::Routine FillAfterThreeFrames(engine::Ref<TerrainElement> block);
  engine::Routine AddUnusedDelay(engine::Ref<Obstacle> obstacle);

  static engine::Ref<TerrainObstacleManager> instance_;
  bool lanesReported_ = false;
};

}  // namespace game
