/*
 * Holds the starting values of the mutable tuning fields and answers look-ups in the fixed vehicle
 * and character tables. Both the field definitions and ResetToDefaults draw on kDefaults, so a
 * reset restores the start-up state. The getters check the id before indexing and give a fallback
 * outside the table. Only the speed and handling getters without "Default" in their name depend on
 * state elsewhere, the upgrade levels in Values.
 */
#include "src/foundation/values/conf.hpp"

#include <cstdint>
#include <limits>

#include "src/foundation/values/values.hpp"

namespace game {

namespace {
// The defaults, in one place for the definitions and for ResetToDefaults.
struct Defaults {
  // A new tuning field needs an entry here, a definition below and a line in ResetToDefaults;
  // without the last, a changed value would survive a reset.
  bool testMode = false;
  int enemyNumberSpawnOnTrack = 6;
  int maxEnemyNumber = 15;
  int numberEnemyinRow = 1;
  int numberLanes = 2;
  int howManyTrackToSpawn = 1;
  int oppositeLanesAmount = 2;
  int roadEdge = 2;
  // In this table each minimum lies below its maximum, here 30 and 50. The fields are plain
  // variables, so code that overwrites one of a pair has to keep that order itself.
  float minSpeedEnemyVehicle = 30.0f;
  float maxSpeedEnemyVehicle = 50.0f;
  float changeLaneDuration = 3.0f;
  float minIntervalChangeLane = 5.0f;
  float maxIntervalChangeLane = 10.0f;
  int distanceToDrive = 5000;
  int powerUpsOnLevel = 4;
  float durationTimeLevel = 60.0f;
  bool immortal = false;
  int lives = 3;
  float nitroSpeedMultipler = 1.5f;
  float minSpeed = 25.0f;
  float defaultSpeed = 50.0f;
  float maxSpeed = 100.0f;
  float acceleration = 0.5f;
  float brake = 3.0f;
  float handling = 1.0f;
  int upgradeSteps = 5;
  float upgradeMultiplier = 1.05f;
  float levelsMinSpeed = 50.0f;
  float levelsMaxSpeed = 75.0f;
  float levelsMinTime = 60.0f;
  float levelsMaxTime = 120.0f;
  int levelsMinEnemiesOnTrack = 1;
  int levelsMaxEnemiesOnTrack = 3;
  int levelsMinEnemyNumber = 20;
  int levelsMaxEnemyNumber = 45;
  int leftLaneType = 1;
  int rightLaneType = 1;
};
// Being constexpr, this lets the Conf fields be initialised at compile time, so initialisers of
// statics in other files already see the defaults.
constexpr Defaults kDefaults{};

template <typename Table>
bool InTable(const Table& table, int id) {
  // The sign is tested before the cast, because a negative id would wrap to a huge unsigned
  // number.
  return id >= 0 && static_cast<std::size_t>(id) < table.size();
}
}  // namespace

bool Conf::testMode = kDefaults.testMode;
int Conf::enemyNumberSpawnOnTrack = kDefaults.enemyNumberSpawnOnTrack;
int Conf::maxEnemyNumber = kDefaults.maxEnemyNumber;
int Conf::numberEnemyinRow = kDefaults.numberEnemyinRow;
int Conf::numberLanes = kDefaults.numberLanes;
int Conf::howManyTrackToSpawn = kDefaults.howManyTrackToSpawn;
int Conf::oppositeLanesAmount = kDefaults.oppositeLanesAmount;
int Conf::roadEdge = kDefaults.roadEdge;
float Conf::minSpeedEnemyVehicle = kDefaults.minSpeedEnemyVehicle;
float Conf::maxSpeedEnemyVehicle = kDefaults.maxSpeedEnemyVehicle;
float Conf::changeLaneDuration = kDefaults.changeLaneDuration;
float Conf::minIntervalChangeLane = kDefaults.minIntervalChangeLane;
float Conf::maxIntervalChangeLane = kDefaults.maxIntervalChangeLane;
int Conf::distanceToDrive = kDefaults.distanceToDrive;
int Conf::powerUpsOnLevel = kDefaults.powerUpsOnLevel;
float Conf::durationTimeLevel = kDefaults.durationTimeLevel;
bool Conf::immortal = kDefaults.immortal;
int Conf::lives = kDefaults.lives;
float Conf::nitroSpeedMultipler = kDefaults.nitroSpeedMultipler;
float Conf::minSpeed = kDefaults.minSpeed;
float Conf::defaultSpeed = kDefaults.defaultSpeed;
float Conf::maxSpeed = kDefaults.maxSpeed;
float Conf::acceleration = kDefaults.acceleration;
float Conf::brake = kDefaults.brake;
float Conf::handling = kDefaults.handling;
int Conf::upgradeSteps = kDefaults.upgradeSteps;
float Conf::upgradeMultiplier = kDefaults.upgradeMultiplier;
float Conf::levelsMinSpeed = kDefaults.levelsMinSpeed;
float Conf::levelsMaxSpeed = kDefaults.levelsMaxSpeed;
float Conf::levelsMinTime = kDefaults.levelsMinTime;
float Conf::levelsMaxTime = kDefaults.levelsMaxTime;
int Conf::levelsMinEnemiesOnTrack = kDefaults.levelsMinEnemiesOnTrack;
int Conf::levelsMaxEnemiesOnTrack = kDefaults.levelsMaxEnemiesOnTrack;
int Conf::levelsMinEnemyNumber = kDefaults.levelsMinEnemyNumber;
int Conf::levelsMaxEnemyNumber = kDefaults.levelsMaxEnemyNumber;
int Conf::leftLaneType = kDefaults.leftLaneType;
int Conf::rightLaneType = kDefaults.rightLaneType;

// Touches the mutable fields only: the catalogue tables are constants, and the upgrade levels in
// Values stay as they are, so GetVehicleSpeed gives the same answer before and after.
void Conf::ResetToDefaults() {
  const Defaults& d = kDefaults;
  testMode = d.testMode;
  enemyNumberSpawnOnTrack = d.enemyNumberSpawnOnTrack;
  maxEnemyNumber = d.maxEnemyNumber;
  numberEnemyinRow = d.numberEnemyinRow;
  numberLanes = d.numberLanes;
  howManyTrackToSpawn = d.howManyTrackToSpawn;
  oppositeLanesAmount = d.oppositeLanesAmount;
  roadEdge = d.roadEdge;
  minSpeedEnemyVehicle = d.minSpeedEnemyVehicle;
  maxSpeedEnemyVehicle = d.maxSpeedEnemyVehicle;
  changeLaneDuration = d.changeLaneDuration;
  minIntervalChangeLane = d.minIntervalChangeLane;
  maxIntervalChangeLane = d.maxIntervalChangeLane;
  distanceToDrive = d.distanceToDrive;
  powerUpsOnLevel = d.powerUpsOnLevel;
  durationTimeLevel = d.durationTimeLevel;
  immortal = d.immortal;
  lives = d.lives;
  nitroSpeedMultipler = d.nitroSpeedMultipler;
  minSpeed = d.minSpeed;
  defaultSpeed = d.defaultSpeed;
  maxSpeed = d.maxSpeed;
  acceleration = d.acceleration;
  brake = d.brake;
  handling = d.handling;
  upgradeSteps = d.upgradeSteps;
  upgradeMultiplier = d.upgradeMultiplier;
  levelsMinSpeed = d.levelsMinSpeed;
  levelsMaxSpeed = d.levelsMaxSpeed;
  levelsMinTime = d.levelsMinTime;
  levelsMaxTime = d.levelsMaxTime;
  levelsMinEnemiesOnTrack = d.levelsMinEnemiesOnTrack;
  levelsMaxEnemiesOnTrack = d.levelsMaxEnemiesOnTrack;
  levelsMinEnemyNumber = d.levelsMinEnemyNumber;
  levelsMaxEnemyNumber = d.levelsMaxEnemyNumber;
  leftLaneType = d.leftLaneType;
  rightLaneType = d.rightLaneType;
}

// Vehicle 0 has a price of 0 in the table, so a result of 0 does not tell a free vehicle from an
// unknown id.
int Conf::GetVehiclePrice(int id) { return InTable(vehiclePrices, id) ? vehiclePrices[static_cast<std::size_t>(id)] : 0; }

// Level 0 costs 1 * 1 * 500 = 500 and level 4 costs 5 * 5 * 500 = 12500. Adding 1 in 64 bits keeps
// the largest int level from overflowing.
int Conf::GetUpgradePrice(int level) {
  // Above 2072 steps the price leaves the int range; it saturates there.
  const std::int64_t steps = static_cast<std::int64_t>(level) + 1;
  // 2072 squared times 500 is 2146592000, which still fits an int; 2073 gives 2148664500, which
  // does not. The lower bound is needed because squaring makes a large negative count just as big.
  if (steps > 2072 || steps < -2072) return std::numeric_limits<int>::max();
  return static_cast<int>(steps * steps * 500);
}

float Conf::GetVehicleDefaultSpeed(int id) {
  return InTable(vehicleSpeed, id) ? vehicleSpeed[static_cast<std::size_t>(id)] : 0.0f;
}

// Vehicle 5 at level 5 gives 1.0 + 5 * 0.06 = 1.3, which is ParamMax. The factor repeats
// ParamDelta as a literal, so the two have to change together.
float Conf::GetVehicleSpeed(int id) {
  if (!InTable(vehicleSpeed, id)) return 0.0f;
  // The id was checked against vehicleSpeed only, so Values::vehicleLevel must have an entry for
  // each of the ten vehicles.
  const float bonus = static_cast<float>(Values::vehicleLevel[static_cast<std::size_t>(id)].Value()) * 0.06f;
  return vehicleSpeed[static_cast<std::size_t>(id)] + bonus;
}

float Conf::GetVehicleDefaultHandling(int id) {
  return InTable(vehicleHandling, id) ? vehicleHandling[static_cast<std::size_t>(id)] : 0.0f;
}

float Conf::GetVehicleHandling(int id) {
  if (!InTable(vehicleHandling, id)) return 0.0f;
  // Uses the same level and factor as GetVehicleSpeed, so one upgrade raises both figures by the
  // same amount.
  const float bonus = static_cast<float>(Values::vehicleLevel[static_cast<std::size_t>(id)].Value()) * 0.06f;
  return vehicleHandling[static_cast<std::size_t>(id)] + bonus;
}

int Conf::GetCharacterPrice(int id) {
  return InTable(characterPrices, id) ? characterPrices[static_cast<std::size_t>(id)] : 0;
}

// The fallback of 1 equals the entry for character 0, so an unknown id counts as the first
// character; ids run from 0 to 10.
int Conf::GetCharacterVitality(int id) {
  return InTable(characterVitality, id) ? characterVitality[static_cast<std::size_t>(id)] : 1;
}

}  // namespace game
