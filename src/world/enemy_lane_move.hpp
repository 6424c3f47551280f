#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace game {

class EnemyCarControler;

// Shifts parts of a traffic car's model sideways within the lane by a random amount, drawn
// again on every lane change: in [−0.85, 0.5] in lanes 1 and 2, else in [−0.5, 0.5].
class EnemyLaneMove : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  void LaneChanged();
  [[nodiscard]] EnemyCarControler* Controller();

  // In the order a frame reads them.
  float shift = 0.0f;
  float targetShift = 0.0f;
  std::vector<engine::Ref<engine::Transform>> elementsToMove;
  std::vector<engine::Vector3> defaultPositions;

 private:
  engine::Ref<EnemyCarControler> controller_;
};

}  // namespace game
