#pragma once

#include "engine/engine.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

class ModelTilt;
class PlayerVehicleController;

// Skid marks and wheel smoke of the player's bike. Every physics step it moves the contact
// points one step ahead and adds a section to the scene's skid-mark builder per strip, with the
// slips of the model's pose as intensity: two strips with both wheel contact points, else one
// strip at the single point with the mean slip. The smoke emits 3 per second and per unit while
// the bike slips, else nothing.
class SkidMarks : public engine::Component {
 public:
  static constexpr float kSmokeRate = 3.0f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Settings.
  engine::Ref<ModelTilt> modelTilt;
  engine::Ref<engine::Transform> leftSkidmark;
  engine::Ref<engine::Transform> rightSkidmark;
  engine::Ref<engine::Transform> singleSkidmark;
  engine::Ref<engine::Transform> skidmarksParent;
  engine::Ref<engine::ParticleEmitter> smokeParticle;
  float widthSkidMarks = 1.0f;
  bool brakeSkidmarks = true;
  engine::Vector3 forwardAxis{0.0f, 0.0f, 1.0f};

  // State.
  int leftRearIndex = -1;
  int rightRearIndex = -1;
  bool isSingleSkidmark = false;
  engine::Vector3 skidmarksStartPosition;

 private:
  void SetSmoke(float rate);
  void OnPowerUp(UpgradesController::UpgradeType type, bool started);

  engine::Ref<PlayerVehicleController> vehicle_;
  engine::Ref<engine::SkidMarkBuilder> builder_;
};

}  // namespace game
