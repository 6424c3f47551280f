#pragma once

#include "engine/engine.hpp"
#include "src/world/input_manager.hpp"

namespace game {

class VehicleBehaviour;

// The input driver of a lane-world car: every frame it hands the input fetched last frame to the
// car's VehicleBehaviour, then asks its kind for the next frame's input.
class VehicleController : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // The input of the next frame: throttle, steer and jump.
  virtual void GetInput(float& throttleInput, float& steerInput, float& jumpInput) = 0;

  float maxSteer = 40.0f;
  float steerSensitivity = 5.0f;
  float throttleInput = 0.0f;
  float steerInput = 0.0f;
  float jumpInput = 0.0f;

  // Steering gain-free rule of the lane world's drivers: the raw steer toward `target`
  // (-|r| or |r| by the side, 1 when straight behind, else `previousRaw`).
  [[nodiscard]] static float RawSteerToward(const engine::Transform& self, engine::Vector3 target, float previousRaw);

 protected:
  engine::Ref<VehicleBehaviour> vehicleBehaviour;

 private:
  bool nanReported_ = false;
};

// Passes the input manager's values straight through, with the throttle from its actions.
class TouchController : public VehicleController {
 public:
  void Awake() override;
  void GetInput(float& throttleInput, float& steerInput, float& jumpInput) override;

  float throttle = 0.0f;
};

}  // namespace game
