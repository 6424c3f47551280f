/*
 * Turns the vehicle's speed, steering and throttle into animator parameters for the rider. Update
 * starts or ends stunts from the throttle, works out whether stunts are possible, eases the bend,
 * and last handles slowing down and the brake pose. The stunt button, crashes and close overtakes
 * come in through events subscribed in Awake. The flags isStunting, isBraking and stuntsLocked
 * keep the poses apart, and the start and end methods return early when nothing would change.
 */
#include "src/run/presentation/bike_animations.hpp"

#include "src/foundation/util/cached_instance.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/stunt_button.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/button_effect.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

namespace Mathf = engine::Mathf;

engine::Ref<BikeAnimations> BikeAnimations::instance_;

BikeAnimations* BikeAnimations::Instance() { return CachedInstance(instance_); }

void BikeAnimations::SetFloat(const char* name, float value) {
  for (const auto& animator : animators)
    if (engine::AnimationStateController* each = animator.Get()) each->SetFloat(name, value);
}

void BikeAnimations::SetBool(const char* name, bool value) {
  for (const auto& animator : animators)
    if (engine::AnimationStateController* each = animator.Get()) each->SetBool(name, value);
}

void BikeAnimations::Awake() {
  for (engine::AnimationStateController* animator :
       GetGameObject().GetComponentsInChildren<engine::AnimationStateController>(true))
    animators.emplace_back(animator);
  vehicle_ = GetGameObject().GetComponent<PlayerVehicleController>();
  model_ = GetGameObject().GetComponent<ModelTilt>();
  powerUps_ = PowerUpsManagerNew::Instance();
  SetFloat("Bike_Type", static_cast<float>(type));
  SetBool("Move", true);
  PlayerVehicleController::OnReset.Add(this, [this] {
    // The stored bend is zeroed with the parameter; otherwise the next Update would ease on from
    // the old lean.
    bend = 0.0f;
    SetFloat("Bends_value", 0.0f);
  });
  if (PlayerVehicleController* vehicle = vehicle_.Get())
    vehicle->VehicleCollisionEvent.Add(this, [this] {
      EndStunt();
      SetBending(true);
    });
  if (PlayerVehicleControler* score = GetGameObject().GetComponent<PlayerVehicleControler>())
    score->CloseOvertakeEvent.Add(this, [this] { OnCloseOvertake(); });
  stuntButton_ = StuntButton::Instance();
  if (StuntButton* button = stuntButton_.Get()) {
    // The touch button may report a release without a collider: the handlers do not read it.
    if (ButtonObserver* observer = button->Observer()) {
      observer->TouchDown.Add(this, [this](engine::Collider*) { StuntButtonDown(); });
      observer->TouchUp.Add(this, [this](engine::Collider*) { StuntButtonUp(); });
    }
    // Matches additionalAnimationsAllowed, which starts false; Update sets the button only when
    // that flag changes.
    button->SetState(false);
  }
}

float BikeAnimations::SteerRatio() const {
  const PlayerVehicleController* vehicle = vehicle_.Get();
  return vehicle ? vehicle->SidewaysSpeedPercentage() : 0.0f;
}

bool BikeAnimations::Invincible() const {
  const PowerUpsManagerNew* powerUps = CachedOnly(powerUps_);
  return powerUps && powerUps->isInvicible;
}

void BikeAnimations::Update() {
  const PlayerVehicleController* vehicle = vehicle_.Get();
  if (!vehicle) return;
  const float v = vehicle->speed;
  const float p = SteerRatio();
  const float dt = engine::Time::SmoothDeltaTime();
  const float stuntSpeed = StuntSpeed();

  const float throttle = vehicle->Throttle();
  // Only the frame in which the throttle reaches 1 draws for a stunt, so holding it does not draw
  // again. Values between 0 and 1 neither start nor end one. A stunt started here below the stunt
  // speed is ended further down in the same Update.
  if (throttle == 1.0f && prevThrottle != 1.0f) {
    if (engine::Random::Value() < 0.5f) {
      SetBending(false);
      StartStunt();
    }
  } else if (throttle == 0.0f) {
    EndStunt();
  }
  prevThrottle = throttle;

  // With the default settings this needs a steering ratio within 0.1 of zero and a speed above 85
  // / 1.609344, about 52.8.
  const bool possible = Mathf::Abs(p) < steerThreshold && v > stuntSpeed && !stuntsLocked && !Invincible();
  if (possible != additionalAnimationsAllowed) {
    additionalAnimationsAllowed = possible;
    if (StuntButton* button = stuntButton_.Get()) button->SetState(possible);
  }

  if (!isStunting && !isBraking) {
    SetBending(true);
    // The bend covers dt * 5 of the remaining way: from 0 with ratio 0.5, multiplier 1 and dt 0.02
    // it becomes 0.05. In an outer shift with slide 0.5 the second step then pulls it 5% towards
    // -0.5, to 0.0225. During a stunt or braking it keeps its last value.
    bend = Mathf::Lerp(bend, bendingMutliplier * p, dt * 5.0f);
    const float slide = vehicle->Slide();
    if (vehicle->laneChangeType == PlayerVehicleController::LaneChangeType::OuterShift && slide != 0.0f)
      bend = Mathf::Lerp(bend, -slide * bendingMutliplier, dt * 2.5f);
    SetFloat("Bends_value", bend);
  }

  // Runs on every slow frame, not just on crossing the limit, so a stunt cannot outlast a drop in
  // speed even at full throttle.
  if (v < stuntSpeed) {
    EndStunt();
    if (StuntButton* button = stuntButton_.Get())
      if (ButtonEffect* effect = button->Effect()) effect->ButtonUp();
  }

  const InputReceiver* input = InputReceiver::Instance();
  const float throttleInput = input ? input->throttleInput : 0.0f;
  // StartBraking locks stunts, which makes additionalAnimationsAllowed false from the next Update
  // on, so the pose cannot start again until UnlockStunts has run.
  if (additionalAnimationsAllowed && throttleInput < 0.0f && !isStunting && type != BikeType::Chopper) {
    SetBending(false);
    StartBraking();
  }
  // Steering or letting go of the brake ends the pose; losing speed alone does not. Without an
  // input receiver the input counts as 0, which ends it too.
  if (Mathf::Abs(p) >= steerThreshold || throttleInput >= 0.0f) StopBraking();
}

void BikeAnimations::StartStunt() {
  if (isStunting) return;
  // A draw of 0.5 picks variant 1 and one of 0.8 variant 0. The variant is set before the Stunt
  // flag, so it is in place when the stunt begins.
  animationIndex = engine::Random::Value() < 0.66f ? 1 : 0;
  SetFloat("Stunt_Val", static_cast<float>(animationIndex));
  SetBool("Stunt", true);
  isStunting = true;
  if (PlayerVehicleControler* score = GetGameObject().GetComponent<PlayerVehicleControler>()) score->SetStuntsDrive(true);
  OnStuntStart.Raise();
}

void BikeAnimations::EndStunt() {
  // Update calls this on every frame without throttle; the guard keeps OnStuntEnd to one
  // notification per stunt.
  if (!isStunting) return;
  SetBool("Stunt", false);
  isStunting = false;
  if (PlayerVehicleControler* score = GetGameObject().GetComponent<PlayerVehicleControler>()) score->SetStuntsDrive(false);
  OnStuntEnd.Raise();
}

void BikeAnimations::SetBending(bool bending) {
  if (bending == isBending) return;
  isBending = bending;
  SetBool("Bend", bending);
}

void BikeAnimations::StartBraking() {
  if (isBraking) return;
  SetBool("Front_Brake", true);
  isBraking = true;
  stuntsLocked = true;
  if (ModelTilt* model = model_.Get()) model->skidMarksEnabled = false;
}

void BikeAnimations::StopBraking() {
  if (!isBraking) return;
  SetBool("Front_Brake", false);
  isBraking = false;
  // Stunts and skid marks stay off for one more second after the brake pose ends.
  Invoke("UnlockStunts", 1.0f, [this] { UnlockStunts(); });
}

void BikeAnimations::UnlockStunts() {
  stuntsLocked = false;
  if (ModelTilt* model = model_.Get()) model->skidMarksEnabled = true;
}

void BikeAnimations::StuntButtonDown() {
  if (!additionalAnimationsAllowed) return;
  SetBending(false);
  StartStunt();
}

void BikeAnimations::StuntButtonUp() { EndStunt(); }

void BikeAnimations::OnCloseOvertake() {
  // The wave gives way to steering, stunts, braking and the second after braking.
  if (Mathf::Abs(SteerRatio()) >= steerThreshold || stuntsLocked || isStunting || isBraking) return;
  animationIndex = engine::Random::Range(0, 2);
  SetFloat("Wave", static_cast<float>(animationIndex));
  for (const auto& animator : animators)
    if (engine::AnimationStateController* each = animator.Get()) each->SetTrigger("Wave_trigger");
}

}  // namespace game
