#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/run/powerups/level_element.hpp"

namespace game {

// A static obstacle of the lane-block world (and the base of its traffic cars): a switchable
// road item whose pieces can be put back as they were built.
class Obstacle : public LevelElement {
 public:
  // Records the pieces' poses and follows the obstacle manager's "move every obstacle away".
  void Awake() override;

  // Back to the recorded relative poses; moving pieces stop.
  void Restart();
  // Moves the obstacle to x = z = -1000, keeping its height.
  void DisableObstacle();

  std::vector<engine::Ref<engine::GameObject>> tabObstacles;
  std::vector<engine::Vector3> listInitPos;
  std::vector<engine::Quaternion> listInitRot;

 protected:
  // The root's body is kinematic while the obstacle is inactive; then the object is switched.
  void ChangeActivityState(bool state) override;
};

}  // namespace game
