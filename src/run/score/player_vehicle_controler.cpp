/*
 * Turns the vehicle's movement into distance, score and bonus times, and runs the blink and the
 * small-car scaling of the bike. `Awake` gathers components and `Start` subscribes to the run and
 * power-up events; counting begins when the start event reaches `HandleStartGame`. From then on
 * `Update` measures each frame's movement and hands it to `ScoreFrame`, which keeps the state
 * flags that the `BonusTimer` routines watch. Lowering a flag lets its routine carry out its
 * closing steps instead of cutting it off. Overtakes arrive separately, as candidates that are
 * added and later finished or cancelled.
 */
#include "src/run/score/player_vehicle_controler.hpp"
#include "engine/core/routine_reserve.hpp"

#include <algorithm>

#include "engine/render/renderer.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

using engine::Vector3;
namespace Mathf = engine::Mathf;

engine::Ref<PlayerVehicleControler> PlayerVehicleControler::instance_;

namespace {
constexpr std::size_t kCandidateCapacity = 16;
constexpr float kBlinkHalfPeriod = 0.25f;  // seconds of game time
}  // namespace

PlayerVehicleControler* PlayerVehicleControler::Instance() { return CachedInstance(instance_); }

void PlayerVehicleControler::Awake() {
  // The three bonus timers may run at once, beside the blink and the small-car boost.
  engine::ReserveRoutineFrames(3, [this] {
    // One timer can stand for all three: they are the same coroutine and differ only in the
    // members passed to it.
    return BonusTimer(&PlayerVehicleControler::stuntsDrive_, &PlayerVehicleControler::passedStuntsTime_,
                      &PlayerVehicleControler::stuntsTime_, &PlayerVehicleControler::stuntsTimerOn_);
  });
  engine::ReserveRoutineFrames(1, [this] { return StartBlinkingModelCoro(); });
  engine::ReserveRoutineFrames(1, [this] { return SmallCarCor(); });
  engine::GameObject& self = GetGameObject();
  rigidCar_ = self.GetComponentInChildren<engine::Rigidbody>(true);
  // Taken here because reading it during a boost would record the shrunken size as the one to
  // return to.
  if (engine::Transform* scaled = transformToScale.Get()) originScale_ = scaled->LocalScale();
  if (shieldIndicators.empty())
    for (engine::Renderer* renderer : self.GetComponentsInChildren<engine::Renderer>(true))
      shieldIndicators.emplace_back(&renderer->GetGameObject());
  playerVehicleController = self.GetComponent<PlayerVehicleController>();
  wheels_ = self.GetComponent<VehicleWheels>();
  closeOvertakeOpportunities_.reserve(kCandidateCapacity);
}

void PlayerVehicleControler::Start() {
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // Without a bridge the modifier is 1. With miles shown, the high-speed threshold drops to
  // 62.13712 * 0.97, about 60.27.
  modifierForDisplayingMiles = bridge && bridge->CanUseMph() ? kMilesModifier : 1.0f;
  if (GameplayController* run = GameplayController::Instance()) {
    run->eventStartGame.Add(this, [this] { HandleStartGame(); });
    run->eLiveLost.Add(this, [this] { HandleLiveLost(); });
  }
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance()) {
    powerUps->eventPowerUpPicked.Add(this, [this](UpgradesController::UpgradeType type) {
      if (type == UpgradesController::UpgradeType::SmallCar) SetSmallCarActive(true);
    });
    powerUps->eventPowerUpFinished.Add(this, [this](UpgradesController::UpgradeType type) {
      // Only the flag is lowered; `SmallCarCor` notices it and grows the model back itself.
      if (type == UpgradesController::UpgradeType::SmallCar) smallCarInUse = false;
    });
  }
}

Vector3 PlayerVehicleControler::BodyPosition() const {
  if (const engine::Rigidbody* body = rigidCar_.Get()) return body->Position();
  return GetTransform().Position();
}

void PlayerVehicleControler::HandleStartGame() {
  runStarted_ = true;
  const float maxShift = playerVehicleController ? playerVehicleController->maxShift : 0.0f;
  // The opposing lanes' share of the full sideways range: with 2 of 4 lanes and a `maxShift` of 6
  // the edge is 0.5 * 12 = 6. The casts keep the division fractional.
  oppositeLaneDriveEdge_ =
      static_cast<float>(Conf::oppositeLanesAmount) / static_cast<float>(Conf::numberLanes) * 2.0f * maxShift;
  // A game already over (the last life lost on the first pieces' traffic) keeps the score it
  // ended with, and its crashed bike is not scored.
  if (const GameplayController* run = GameplayController::Instance(); run && (run->gameOver || run->IsGameOver()))
    return;
  drivenDistance = 0.0f;
  closeOvertakesTotal_ = 0;
  scoreCandidate_ = 0.0f;
  closeOvertakesCombo_ = 0;
  highSpeedDrive_ = false;
  opposingLaneDrive_ = false;
  passedVehicles_ = 0;
  score_ = 0.0f;
  highSpeedTime_ = 0.0f;
  opposingLaneTime_ = 0.0f;
  passedHighSpeedTime_ = 0.0f;
  passedOpposingLaneTime_ = 0.0f;
  lastPosPlayerVehicle_ = BodyPosition();
  allowCountDistance = true;
}

// Clearing the two states makes their timers add the current stretch to the totals. The overtake
// streak is left as it is.
void PlayerVehicleControler::HandleLiveLost() {
  highSpeedDrive_ = false;
  opposingLaneDrive_ = false;
}

void PlayerVehicleControler::Update() {
  const Vector3 position = BodyPosition();
  if (allowCountDistance) {
    const float d = Vector3::Distance(lastPosPlayerVehicle_, position);
    scoreCandidate_ = d;
    drivenDistance += d;
    ScoreFrame(d);
    // A negative `distanceToDrive` means there is no finish. Otherwise the distance is pinned to
    // the target, so 1003 of 1000 becomes 1000, and counting stops so that the next frame does not
    // report the finish again. The frame's whole movement has been scored by then.
    if (Conf::distanceToDrive >= 0 && drivenDistance >= static_cast<float>(Conf::distanceToDrive)) {
      drivenDistance = static_cast<float>(Conf::distanceToDrive);
      allowCountDistance = false;
      if (GameplayController* run = GameplayController::Instance()) run->PlayerVehicleDrivenDistance();
    }
  }
  // Updated even while counting is off, so that switching it on does not add the movement made
  // meanwhile as one jump.
  lastPosPlayerVehicle_ = position;
}

// The bonuses multiply: a movement of 0.7 scores 0.1 plain, 0.5 with one bonus and 0.7 * 25 / 7 =
// 2.5 with both. Stunts are timed here but do not raise the score. `distance` is a copy, so the
// driven distance stays unscaled.
void PlayerVehicleControler::ScoreFrame(float distance) {
  const PlayerVehicleController* bike = playerVehicleController.Get();
  const float v = bike ? bike->speed : 0.0f;
  // A missing controller counts as speed 0 and ends here. `stuntsDrive_` is not cleared, so a
  // stunt timer already running goes on, but no new one starts below this speed.
  if (v < kScoringSpeed) {
    highSpeedDrive_ = false;
    opposingLaneDrive_ = false;
    return;
  }
  highSpeedDrive_ = v >= kHighSpeed * modifierForDisplayingMiles;
  if (highSpeedDrive_) {
    // The flag stays up until the running timer has closed its stretch, so a state that drops and
    // returns between two of its checks continues that stretch instead of getting a second timer.
    if (!speedTimerOn_)
      StartRoutine("HighSpeedTimer", BonusTimer(&PlayerVehicleControler::highSpeedDrive_,
                                                &PlayerVehicleControler::passedHighSpeedTime_,
                                                &PlayerVehicleControler::highSpeedTime_, &PlayerVehicleControler::speedTimerOn_));
    distance *= kBonusFactor;
  }
  opposingLaneDrive_ = bike && bike->SidewaysVariation() < oppositeLaneDriveEdge_;
  if (opposingLaneDrive_) {
    if (!laneTimerOn_)
      StartRoutine("OpposingLaneTimer", BonusTimer(&PlayerVehicleControler::opposingLaneDrive_,
                                                   &PlayerVehicleControler::passedOpposingLaneTime_,
                                                   &PlayerVehicleControler::opposingLaneTime_,
                                                   &PlayerVehicleControler::laneTimerOn_));
    distance *= kBonusFactor;
  }
  if (stuntsDrive_ && !stuntsTimerOn_)
    StartRoutine("StuntsTimer", BonusTimer(&PlayerVehicleControler::stuntsDrive_, &PlayerVehicleControler::passedStuntsTime_,
                                           &PlayerVehicleControler::stuntsTime_, &PlayerVehicleControler::stuntsTimerOn_));
  score_ += distance / kScoreDivisor;
}

engine::Routine PlayerVehicleControler::BonusTimer(bool PlayerVehicleControler::*state,
                                                   float PlayerVehicleControler::*passed,
                                                   float PlayerVehicleControler::*total,
                                                   bool PlayerVehicleControler::*on) {
  this->*on = true;
  this->*passed = 0.0f;
  float noted = engine::Time::GameTime();
  while (this->*state) {
    const float now = engine::Time::GameTime();
    this->*passed += now - noted;
    noted = now;
    co_await engine::EndOfFrame{};
  }
  this->*total += this->*passed;
  this->*passed = 0.0f;
  // Lowered last, once the stretch is stored and `passed` is back at 0, because this is what lets
  // `ScoreFrame` start the next timer.
  this->*on = false;
}

// With a combo of 2, a value of 2 is stored while 3 clears both counters. The overtake total and
// the score already given stay.
void PlayerVehicleControler::SetPassedVehicles(int value) {
  if (value > closeOvertakesCombo_) {
    passedVehicles_ = 0;
    closeOvertakesCombo_ = 0;
    return;
  }
  passedVehicles_ = value;
}

// A driven distance of 4000 gives 1.112 miles, then 100.08, so 100 coins.
int PlayerVehicleControler::DistanceCoins() const { return Mathf::RoundToInt(RealDistance() * 90.0f); }
int PlayerVehicleControler::HighSpeedCoins() const { return Mathf::RoundToInt(highSpeedTime_ * 3.0f); }
int PlayerVehicleControler::OpposingLaneCoins() const { return Mathf::RoundToInt(opposingLaneTime_ * 3.5f); }
int PlayerVehicleControler::StuntsCoins() const { return Mathf::RoundToInt(stuntsTime_ * 4.0f); }

// Adds the parts after rounding, so the sum agrees with the separate category figures.
int PlayerVehicleControler::CoinsTotal() const {
  return DistanceCoins() + HighSpeedCoins() + OpposingLaneCoins() + StuntsCoins() + CloseOvertakesCoins();
}

// A vehicle is listed at most once, so adding it again while it is still a candidate changes
// nothing.
void PlayerVehicleControler::AddCloseOvertake(EnemyCarControler* vehicle) {
  if (!vehicle) return;
  const engine::ObjectId id = vehicle->Id();
  for (const auto& candidate : closeOvertakeOpportunities_)
    if (candidate.Id() == id) return;
  closeOvertakeOpportunities_.emplace_back(vehicle);
}

// The candidate is removed before the other checks, so an overtake refused by them is used up and
// cannot be finished later. A refusal leaves the streak unchanged, and a vehicle that is not a
// candidate is ignored.
void PlayerVehicleControler::FinishCloseOvertake(EnemyCarControler* vehicle) {
  if (!vehicle) return;
  const engine::ObjectId id = vehicle->Id();
  const auto found = std::find_if(closeOvertakeOpportunities_.begin(), closeOvertakeOpportunities_.end(),
                                  [id](const engine::Ref<EnemyCarControler>& candidate) { return candidate.Id() == id; });
  if (found == closeOvertakeOpportunities_.end()) return;
  closeOvertakeOpportunities_.erase(found);
  // Nothing counts before the run starts.
  if (!runStarted_) return;
  if (const PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance(); powerUps && powerUps->isInvicible) return;
  const PlayerVehicleController* bike = playerVehicleController.Get();
  if (!bike || bike->speed < kScoringSpeed || bike->barrierCollision || bike->isVehicleInactive) return;
  ++closeOvertakesCombo_;
  ++closeOvertakesTotal_;
  // The combo has already been raised, so a streak of three gives 100 + 200 + 300 = 600.
  score_ += static_cast<float>(closeOvertakesCombo_ * kCloseOvertakePoints);
  OnCloseOvertake.Raise();
  CloseOvertakeEvent.Raise();
}

// Even a null vehicle ends the streak. Other candidates stay listed and can still finish, starting
// again from 100.
void PlayerVehicleControler::CancelCloseOvertake(EnemyCarControler* vehicle) {
  if (vehicle) {
    const engine::ObjectId id = vehicle->Id();
    std::erase_if(closeOvertakeOpportunities_,
                  [id](const engine::Ref<EnemyCarControler>& candidate) { return candidate.Id() == id; });
  }
  closeOvertakesCombo_ = 0;
}

void PlayerVehicleControler::SetShieldShown(bool shown) {
  for (const auto& indicator : shieldIndicators)
    if (engine::GameObject* object = indicator.Get())
      if (auto* renderer = object->GetComponent<engine::Renderer>()) renderer->SetEnabled(shown);
}

void PlayerVehicleControler::SetRunTotals(const RunTotals& totals) {
  score_ = totals.score;
  highSpeedTime_ = totals.highSpeedTime;
  opposingLaneTime_ = totals.opposingLaneTime;
  stuntsTime_ = totals.stuntsTime;
  closeOvertakesTotal_ = totals.closeOvertakesTotal;
}

// A blink in progress is stopped first, so that two routines do not switch the same renderers out
// of step.
void PlayerVehicleControler::StartBlinkingModel() {
  StopRoutine(StartBlinkingModelCoroName);
  StartRoutine(StartBlinkingModelCoroName, StartBlinkingModelCoro());
}

// `shieldActive` is read only after a full hide and show, so ending the blink can take up to about
// 0.5 s and leaves the renderers enabled.
engine::Routine PlayerVehicleControler::StartBlinkingModelCoro() {
  shieldActive = true;
  do {
    SetShieldShown(false);
    co_await engine::WaitForSeconds{kBlinkHalfPeriod};
    SetShieldShown(true);
    co_await engine::WaitForSeconds{kBlinkHalfPeriod};
  } while (shieldActive);
}

void PlayerVehicleControler::SetSmallCarActive(bool isActive) {
  if (!isActive) {
    // The routine is left running because it still has to restore the scale; stopping it here
    // would leave the model small.
    smallCarInUse = false;
    return;
  }
  smallCarInUse = true;
  StopRoutine("SmallCarCor");
  StartRoutine("SmallCarCor", SmallCarCor());
}

engine::Routine PlayerVehicleControler::SmallCarCor() {
  const float steps = static_cast<float>(scaleSteeps);
  const Vector3 target{scaleTarget, scaleTarget, scaleTarget};
  // A boost restarted at full shrink skips this part; one restarted during the regrowth shrinks
  // again from the current scale.
  if (engine::Transform* scaled = transformToScale.Get(); scaled && scaled->LocalScale().x != scaleTarget) {
    for (int i = 0; i < scaleSteeps; ++i) {
      // Each step starts from the current scale, so the fractions compound. With 30 steps the
      // first fraction is 0 and the last 29/30, which is why the exact target is set after the
      // loop.
      if (engine::Transform* each = transformToScale.Get())
        each->SetLocalScale(Vector3::Lerp(each->LocalScale(), target, static_cast<float>(i) / steps));
      co_await engine::NextFixedStep{};
    }
    if (engine::Transform* each = transformToScale.Get()) each->SetLocalScale(target);
  }
  // The flag is not read while shrinking, so a boost that ends early still shrinks fully before it
  // grows back.
  do {
    co_await engine::NextFixedStep{};
  } while (smallCarInUse);
  for (int i = 0; i < scaleSteeps; ++i) {
    if (engine::Transform* each = transformToScale.Get())
      each->SetLocalScale(Vector3::Lerp(each->LocalScale(), originScale_, static_cast<float>(i) / steps));
    co_await engine::NextFixedStep{};
  }
  if (engine::Transform* each = transformToScale.Get()) each->SetLocalScale(originScale_);
}

void PlayerVehicleControler::SetWheels(WheelType type) {
  if (VehicleWheels* wheels = wheels_.Get()) wheels->SetWheels(type);
}

}  // namespace game
