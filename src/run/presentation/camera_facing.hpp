#pragma once

#include "engine/engine.hpp"
#include "src/foundation/bases/storing_component.hpp"

namespace game {

// Tilts its object about its x axis only, away from `cameraToLookAt`, when it starts and every
// frame.
class LookAtMainCamera : public StoringComponent {
 public:
  void Start() override { Face(); }
  void Update() override { Face(); }

  engine::Ref<engine::Transform> cameraToLookAt;
  engine::Vector3 rotation;  // Euler angles, degrees

 private:
  void Face();
};

// Faces the chase camera ("CarCamera") every physics step.
class LootAtCameraFromDistance : public engine::Component {
 public:
  void Start() override;
  void FixedUpdate() override;

  engine::Ref<engine::Transform> destination;
  float distance = 0.0f;  // not read
};

}  // namespace game
