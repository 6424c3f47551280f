#pragma once

#include <array>

namespace game {

// The game's static tuning record: lane and traffic counts, traffic speeds and lane changes,
// run goals and lives, the player vehicle's driving figures, the per-level ranges and side-lane
// looks, and the fixed catalogue tables with their getters. Nothing saves it; each process
// starts from the defaults, and the menu and the run set-up overwrite fields as they go.
class Conf {
 public:
  // Full scale of the garage's speed and handling bars, the bonus per upgrade level, and the
  // number of upgrade levels.
  static constexpr float ParamMax = 1.3f;
  static constexpr float ParamDelta = 0.06f;
  static constexpr int ParamSteps = 5;

  static bool testMode;
  static int enemyNumberSpawnOnTrack;
  static int maxEnemyNumber;
  static int numberEnemyinRow;
  static int numberLanes;
  static int howManyTrackToSpawn;
  static int oppositeLanesAmount;
  static int roadEdge;
  static float minSpeedEnemyVehicle;
  static float maxSpeedEnemyVehicle;
  static float changeLaneDuration;
  static float minIntervalChangeLane;
  static float maxIntervalChangeLane;
  static int distanceToDrive;  // negative: no end by distance
  static int powerUpsOnLevel;
  static float durationTimeLevel;  // seconds; negative: no timer
  static bool immortal;
  static int lives;
  static float nitroSpeedMultipler;
  static float minSpeed;
  static float defaultSpeed;
  static float maxSpeed;
  static float acceleration;
  static float brake;
  static float handling;
  static int upgradeSteps;
  static float upgradeMultiplier;
  static float levelsMinSpeed;
  static float levelsMaxSpeed;
  static float levelsMinTime;
  static float levelsMaxTime;
  static int levelsMinEnemiesOnTrack;
  static int levelsMaxEnemiesOnTrack;
  static int levelsMinEnemyNumber;
  static int levelsMaxEnemyNumber;
  static int leftLaneType;   // 1: bicycle-lane objects, 2: barriers and damaged-lane objects
  static int rightLaneType;

  // Catalogue getters; an id outside the table gives 0 (vitality: 1).
  [[nodiscard]] static int GetVehiclePrice(int id);
  // (level + 1)^2 x 500, saturated at the int range.
  [[nodiscard]] static int GetUpgradePrice(int level);
  [[nodiscard]] static float GetVehicleDefaultSpeed(int id);
  // The table entry plus the saved upgrade level x 0.06 (may make the level's first store read).
  [[nodiscard]] static float GetVehicleSpeed(int id);
  [[nodiscard]] static float GetVehicleDefaultHandling(int id);
  [[nodiscard]] static float GetVehicleHandling(int id);
  [[nodiscard]] static int GetCharacterPrice(int id);
  [[nodiscard]] static int GetCharacterVitality(int id);

  // Puts every field back to its default (tests; the game never resets the record).
  static void ResetToDefaults();

 private:
  static constexpr std::array<int, 10> vehiclePrices{0, 1000, 2000, 4000, 7000, 12000, 20000, 33000, 54000, 88000};
  static constexpr std::array<float, 10> vehicleSpeed{0.7f, 0.75f, 0.95f, 0.8f, 0.7f, 1.0f, 0.85f, 0.9f, 0.95f, 1.0f};
  static constexpr std::array<float, 10> vehicleHandling{0.8f, 0.85f, 0.7f,  0.8f, 0.95f,
                                                         0.9f, 0.85f, 0.8f, 0.75f, 1.0f};
  static constexpr std::array<int, 11> characterPrices{0, 500, 750, 1000, 1250, 1500, 3000, 4500, 6000, 7500, 9000};
  static constexpr std::array<int, 11> characterVitality{1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
};

}  // namespace game
