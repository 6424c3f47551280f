#pragma once

#include <vector>

#include "engine/animation/animation_state_controller.hpp"
#include "engine/engine.hpp"

namespace game {

class ModelTilt;
class PlayerVehicleController;
class PowerUpsManagerNew;
class StuntButton;

// The rider's animation parameters during a run, on the player's vehicle object: the bend into
// the sideways shift, stunts (a throttle press starts one half of the time; releasing, slowing
// below the stunt speed or a crash ends it), the brake pose, the wave after a close overtake and
// the stunt button's look while stunts are possible (riding nearly straight, fast and not
// invincible). A stunt sets the run score's stunt driving and raises the stunt notifications.
class BikeAnimations : public engine::Component {
 public:
  enum class BikeType { SportBike = 0, Chopper = 1 };

  static inline engine::Event<> OnStuntStart{"BikeAnimations.OnStuntStart"};
  static inline engine::Event<> OnStuntEnd{"BikeAnimations.OnStuntEnd"};

  static BikeAnimations* Instance();

  void Awake() override;
  void Update() override;

  // Stunts are possible only faster than this (`speedThreshold` / 1.609344).
  [[nodiscard]] float StuntSpeed() const { return speedThreshold / 1.609344f; }
  // The steering ratio the lean uses: the shift multiplier over its largest value and the
  // handling.
  [[nodiscard]] float SteerRatio() const;

  // Stunt button handlers.
  void StuntButtonDown();
  void StuntButtonUp();
  void UnlockStunts();

  // Settings.
  BikeType type = BikeType::SportBike;
  float bendingMutliplier = 1.0f;
  float speedThreshold = 85.0f;
  float steerThreshold = 0.1f;

  // State.
  std::vector<engine::Ref<engine::AnimationStateController>> animators;
  bool isBending = false;
  float bend = 0.0f;
  bool isStunting = false;
  bool stuntsLocked = false;
  bool isBraking = false;
  bool additionalAnimationsAllowed = false;
  int animationIndex = 0;
  float prevThrottle = 0.0f;

 private:
  void SetFloat(const char* name, float value);
  void SetBool(const char* name, bool value);
  void StartStunt();
  void EndStunt();
  void SetBending(bool bending);
  void StartBraking();
  void StopBraking();
  void OnCloseOvertake();
  [[nodiscard]] bool Invincible() const;

  static engine::Ref<BikeAnimations> instance_;

  engine::Ref<PlayerVehicleController> vehicle_;
  engine::Ref<ModelTilt> model_;
  engine::Ref<StuntButton> stuntButton_;
  engine::Ref<PowerUpsManagerNew> powerUps_;
};

}  // namespace game
