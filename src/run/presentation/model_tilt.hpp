#pragma once

#include <string>
#include <vector>

#include "engine/animation/clip_player.hpp"
#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/rotation_easing.hpp"
#include "src/foundation/util/wheel_spin.hpp"

namespace game {

class PlayerVehicleController;
class PowerUpsManagerNew;

// The bike model's pose, on the player's vehicle object. Every frame, from the driving
// controller: the lean into the sideways shift, the turn, the pitch with the throttle, the
// wheel spin, the skid slips and the optional driver clips. Also the shake on a barrier touch.
class ModelTilt : public engine::Component {
 public:
  enum class RotationType { RealTime = 0, Delayed = 1 };
  static constexpr float kSlip = 0.35f;
  static constexpr int kSlipFrames = 9;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Plays the model's shake clip unless it is already playing.
  void ShakeAnimation();
  // Shakes asked for, played or not.
  [[nodiscard]] int ShakeRequests() const { return shakeRequests_; }

  // Settings.
  RotationType rotationType = RotationType::RealTime;
  engine::Ref<engine::Transform> modelTransform;
  engine::Ref<engine::Transform> turnModelTransform;
  engine::Ref<engine::Transform> throttleModelTransform;
  engine::Ref<engine::ClipPlayer> anim;
  engine::Vector3 sideRotation{3.5f, 0.0f, 8.5f};
  engine::Vector3 forwardRotation{-2.5f, 0.0f, 0.0f};
  float turnRotation = 25.0f;
  std::vector<engine::Ref<engine::Transform>> wheels;
  engine::Ref<engine::ClipPlayer> driverAnimation;
  std::string animationName;

  // State.
  float leftSlip = 0.0f;
  float rightSlip = 0.0f;
  bool skidMarksEnabled = true;
  float throttleMultiplier = 0.0f;
  float rotationRatio = 0.0f;
  bool useDriverAnimation = false;
  bool noBrakeSkidmarks = false;
  bool sideRotationEnabled = true;
  bool forwardRotationEnabled = true;
  int slipFrames = 0;

 private:
  void UpdateSlip(const PlayerVehicleController& vehicle);
  void UpdateDriverAnimation(const PlayerVehicleController& vehicle);
  void OnPowerUp(UpgradesController::UpgradeType type, bool started);

  engine::Ref<PlayerVehicleController> vehicle_;
  engine::Ref<PowerUpsManagerNew> powerUps_;
  std::string rideClip_, leftClip_, rightClip_;
  int shakeRequests_ = 0;
  // The conversions of angles and speeds that repeat frame after frame.
  engine::EulerMemo leanAngles_;
  RotationEasing lean_;
  RotationEasing turn_;
  engine::EulerMemo pitchAngles_;
  WheelSpin wheelSpin_{125.0f};
};

}  // namespace game
