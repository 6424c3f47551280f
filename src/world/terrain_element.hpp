#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/run/powerups/level_element.hpp"
#include "src/run/track/terrain_helper.hpp"
#include "src/world/waypoint.hpp"

namespace game {

class MultiRendererBoundsWorker;

// One block of the lane-block world's road, on the root of a block template: its traffic lanes
// and the player's path as waypoint lists, its exit trigger (on while the block is part of the
// road), the joint where the next block attaches, and the lane ends its obstacles have taken.
class TerrainElement : public LevelElement {
 public:
  TerrainElement();
  ~TerrainElement() override;

  std::vector<LaneWaypoints> waypoints;
  std::vector<LaneWaypoints> playerWaypoints;
  engine::Ref<engine::Collider> passTrigger;
  engine::Ref<TerrainHelper> helper;
  engine::Ref<engine::GameObject> obstaclesParent;
  engine::Bounds obstacleArea;
  engine::Bounds roadArea;
  // (lane, waypoint index) taken by obstacles since the block last joined the road.
  std::vector<std::pair<int, int>> usedPositions;

  void Awake() override;

  // The block of a trigger volume two levels below its root (entry and exit triggers); none
  // when the trigger's grandparent carries no block.
  [[nodiscard]] static TerrainElement* OfTrigger(const engine::Collider& trigger);

  // The box around the block's renderers on the layer "Road", recomputed on every read.
  [[nodiscard]] engine::Bounds ObstacleArea();
  // The child "Obstacles", created at the block's origin on first request.
  engine::GameObject& ObstaclesParent();
  void MakeActive(bool state);
  void ObtainLanesInfo() {}

 private:
  std::unique_ptr<MultiRendererBoundsWorker> roadBounds_;
};

}  // namespace game
