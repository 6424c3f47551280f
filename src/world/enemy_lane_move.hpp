#pragma once

#include <cstddef>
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

  // The local position part `index` had when the component started (zero for a missing part).
  [[nodiscard]] engine::Vector3 DefaultPosition(std::size_t index) const;

  // In the order a frame reads them.
  float shift = 0.0f;
  float targetShift = 0.0f;

 private:
  struct MovedPart {
    engine::Ref<engine::Transform> part;
    engine::Vector3 defaultPosition;
  };
  // The parts taken from `elementsToMove` at the start: the first beside the fields a frame
  // reads (a traffic car moves one part), where the walk over the hooks fetches it ahead, so a
  // frame reads no list; any others after it.
  MovedPart first_;
  std::size_t partCount_ = 0;
  std::vector<MovedPart> more_;

  static void Move(const MovedPart& moved, float shift);

 public:
  // Settings: the parts to shift, set before the component starts.
  std::vector<engine::Ref<engine::Transform>> elementsToMove;

 private:
  engine::Ref<EnemyCarControler> controller_;
};

}  // namespace game
