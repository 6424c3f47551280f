#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

class TerrainElement;

// The lane-block world's road: one pooled copy per block template, laid end to end ahead of the
// player's car when the scene starts and grown by one block each time the car leaves a block
// through its exit trigger; the block left goes back to the pool.
//
// The templates are the blocks on active objects below the manager's first child. Each block
// joins the road at the previous block's joint, in world space, so the chain stays closed after
// the floating origin has moved the world.
class TerrainManager : public engine::Component {
 public:
  static TerrainManager* Instance();

  [[nodiscard]] int ElementCount() const { return elementCount_; }
  // The traffic lanes of the first template.
  [[nodiscard]] int NumberOfLanes() const;

  void Awake() override;
  void Start() override;

  // Places one block; with the pool empty it warns "No available terrain elements" and yields
  // the block placed last (none before the first).
  TerrainElement* AddTerrain(bool isFirst);
  // The player car's trigger handler: recycles on an exit trigger.
  void OnPlayerTriggerEntered(engine::Collider& trigger);

  std::vector<engine::Ref<TerrainElement>> roadElementTypes;
  std::vector<float> roadElementRespawnRates;
  float terrainLength = 1000.0f;
  float terrainOffset = 0.0f;
  engine::Ref<engine::GameObject> terrainInstancesParent;
  engine::Ref<TerrainElement> previousTerrainElement;
  std::vector<engine::Ref<TerrainElement>> availableRoadElements;
  std::vector<engine::Ref<TerrainElement>> usedElements;

  engine::Event<TerrainElement&> ElementPlaced{"TerrainManager.ElementPlaced"};
  engine::Event<TerrainElement&> ElementDisabled{"TerrainManager.ElementDisabled"};

 private:
  void BuildPool();
  void LayInitialRoad();

  static engine::Ref<TerrainManager> instance_;
  int elementCount_ = 0;
  bool strayTriggerReported_ = false;
};

}  // namespace game
