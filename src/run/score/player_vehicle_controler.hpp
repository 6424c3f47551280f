#pragma once

#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/economy/wheel_type.hpp"

namespace game {

class EnemyCarControler;
class PlayerVehicleController;
class VehicleWheels;

// The score of a run and the coins it earns; sits on the player's vehicle beside the driving
// controller (`PlayerVehicleController`, one letter apart: two distinct classes).
//
// Every rendered frame, while counting is on, the body's movement d (all three axes) is added to
// the driven distance and scored: nothing below 37.282272 (60 km/h shown as mph); d x 5 at high
// speed (62.13712, x 0.97 when miles are shown) and x 5 in the opposing lanes; Score += d / 7.
// Each bonus state is timed by a routine that closes its stretch at the end of the frame in
// which the state went false. Close overtakes add 100, 200, 300, ... for a streak.
//
// It also keeps the shield blink of the invincible bike, shrinks the bike during a small-car
// boost and passes the wheel type to the vehicle's wheels.
class PlayerVehicleControler : public engine::Component {
 public:
  static constexpr std::string_view StartBlinkingModelCoroName = "StartBlinkingModelCoro";
  static constexpr float kScoringSpeed = 37.282272f;    // 60 km/h
  static constexpr float kHighSpeed = 62.13712f;        // 100 km/h
  static constexpr float kMilesModifier = 0.97f;
  static constexpr float kBonusFactor = 5.0f;
  static constexpr float kScoreDivisor = 7.0f;
  static constexpr int kCloseOvertakePoints = 100;

  static PlayerVehicleControler* Instance();

  static inline engine::Event<> OnCloseOvertake{"PlayerVehicleControler.OnCloseOvertake"};
  engine::Event<> CloseOvertakeEvent{"CloseOvertakeEvent"};

  void Awake() override;
  void Start() override;
  void Update() override;

  [[nodiscard]] float Score() const { return score_; }
  // Miles: drivenDistance x 0.278 / 1000.
  [[nodiscard]] float RealDistance() const { return drivenDistance * 0.278f / 1000.0f; }
  [[nodiscard]] bool HighSpeedDrive() const { return highSpeedDrive_; }
  [[nodiscard]] bool OpposingLaneDrive() const { return opposingLaneDrive_; }
  [[nodiscard]] bool StuntsDrive() const { return stuntsDrive_; }
  void SetStuntsDrive(bool stunting) { stuntsDrive_ = stunting; }
  [[nodiscard]] float HighSpeedTime() const { return highSpeedTime_; }
  [[nodiscard]] float OpposingLaneTime() const { return opposingLaneTime_; }
  [[nodiscard]] float StuntsTime() const { return stuntsTime_; }
  [[nodiscard]] float PassedHighSpeedTime() const { return passedHighSpeedTime_; }
  [[nodiscard]] float PassedOpposingLaneTime() const { return passedOpposingLaneTime_; }
  [[nodiscard]] float PassedStuntsTime() const { return passedStuntsTime_; }
  [[nodiscard]] int CloseOvertakesCombo() const { return closeOvertakesCombo_; }
  [[nodiscard]] int CloseOvertakesTotal() const { return closeOvertakesTotal_; }
  [[nodiscard]] int PassedVehicles() const { return passedVehicles_; }
  // A value above the combo breaks the streak: both return to 0.
  void SetPassedVehicles(int value);

  // Coins per category (rounded, halves to even) and their sum.
  [[nodiscard]] int DistanceCoins() const;
  [[nodiscard]] int HighSpeedCoins() const;
  [[nodiscard]] int OpposingLaneCoins() const;
  [[nodiscard]] int StuntsCoins() const;
  [[nodiscard]] int CloseOvertakesCoins() const { return closeOvertakesTotal_ * 5; }
  [[nodiscard]] int CoinsTotal() const;

  // The totals a finished run leaves, set directly (tests and benches of the screens that show
  // them); the driven distance is the public field.
  struct RunTotals {
    float score = 0.0f;
    float highSpeedTime = 0.0f;
    float opposingLaneTime = 0.0f;
    float stuntsTime = 0.0f;
    int closeOvertakesTotal = 0;
  };
  void SetRunTotals(const RunTotals& totals);

  void AddCloseOvertake(EnemyCarControler* vehicle);
  void FinishCloseOvertake(EnemyCarControler* vehicle);
  void CancelCloseOvertake(EnemyCarControler* vehicle);
  [[nodiscard]] std::size_t CloseOvertakeCandidates() const { return closeOvertakeOpportunities_.size(); }

  void StartBlinkingModel();
  void EndBlinkigModel() { shieldActive = false; }
  void SetSmallCarActive(bool isActive);
  void SetWheels(WheelType type);

  float drivenDistance = 0.0f;
  bool allowCountDistance = false;
  engine::Ref<engine::Transform> transformToScale;
  std::vector<engine::Ref<engine::GameObject>> shieldIndicators;
  bool shieldActive = false;
  engine::Ref<engine::Collider> mainCollider;
  engine::Ref<PlayerVehicleController> playerVehicleController;
  float modifierForDisplayingMiles = 1.0f;
  bool smallCarInUse = false;
  int scaleSteeps = 30;
  float scaleTarget = 0.5f;

 private:
  void HandleStartGame();
  void HandleLiveLost();
  void ScoreFrame(float distance);
  [[nodiscard]] engine::Vector3 BodyPosition() const;
  void SetShieldShown(bool shown);

  // One stretch of a bonus state: runs while `state` holds, adds the elapsed game time to
  // `passed`, and when the state is found false adds the stretch to `total`.
  engine::Routine BonusTimer(bool PlayerVehicleControler::*state, float PlayerVehicleControler::*passed,
                             float PlayerVehicleControler::*total, bool PlayerVehicleControler::*on);
  engine::Routine StartBlinkingModelCoro();
  engine::Routine SmallCarCor();

  static engine::Ref<PlayerVehicleControler> instance_;

  std::vector<engine::Ref<EnemyCarControler>> closeOvertakeOpportunities_;
  bool runStarted_ = false;  // the run controller has raised its start
  engine::Vector3 lastPosPlayerVehicle_;
  engine::Ref<engine::Rigidbody> rigidCar_;
  engine::Vector3 originScale_ = engine::Vector3::One();
  engine::Ref<VehicleWheels> wheels_;
  int passedVehicles_ = 0;
  float score_ = 0.0f;
  bool highSpeedDrive_ = false;
  bool opposingLaneDrive_ = false;
  bool stuntsDrive_ = false;
  float highSpeedTime_ = 0.0f;
  float opposingLaneTime_ = 0.0f;
  float stuntsTime_ = 0.0f;
  float passedHighSpeedTime_ = 0.0f;
  float passedOpposingLaneTime_ = 0.0f;
  float passedStuntsTime_ = 0.0f;
  int closeOvertakesCombo_ = 0;
  int closeOvertakesTotal_ = 0;
  float scoreCandidate_ = 0.0f;
  float oppositeLaneDriveEdge_ = 0.0f;
  bool speedTimerOn_ = false;
  bool laneTimerOn_ = false;
  bool stuntsTimerOn_ = false;
};

}  // namespace game
