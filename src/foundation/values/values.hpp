#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "src/foundation/values/property.hpp"

namespace game {

// The player's saved progress (diamonds, level, chosen vehicle and character, upgrade levels
// and unlock flags), a few values of the running process and the difficulty figures derived
// from the level. Every other part of the game reads and changes progress only through here.
//
// Indices that pick a catalogue entry are clamped: `vehicle` to 0..9, `character` to 0..10,
// `level` to 1 or more, and each upgrade level to 0..Conf::ParamSteps, on writes and on loads.
class Values {
 public:
  static constexpr int kVehicleCount = 10;
  static constexpr int kCharacterCount = 11;

  static Property<int> diamonds;
  static Property<int> level;
  static Property<int> vehicle;
  static Property<int> character;
  static std::vector<int> trialCharacters;
  static std::array<Property<int>, kVehicleCount> vehicleLevel;
  static std::array<Property<bool>, kVehicleCount> vehicleUnlocked;
  static std::array<Property<bool>, kCharacterCount> characterUnlocked;

  // Not saved: the garage's shown vehicle and character, and the diamonds of this run's combos.
  static int selectedVehicle;
  static int selectedCharacter;
  static int bonusDiamonds;

  // Bounds of the number of traffic cars on the road for the current level.
  [[nodiscard]] static int MinTraffic();
  [[nodiscard]] static int MaxTraffic();
  // The distance in world units that completes the current level.
  [[nodiscard]] static float RequiredDistance();
  // The character a run uses: the shown one while it is on trial, else the saved one.
  [[nodiscard]] static int ProperCharacter();

  // Empties every cache and subscriber list and restores the unsaved members (tests only: the
  // game builds the record once and never resets it).
  static void ResetForTests();

 private:
  static constexpr std::string_view VehicleLevelPrefix = "vehicle_level_";
  static constexpr std::string_view VehicleUnlockedPrefix = "vehicle_unlocked_";
  static constexpr std::string_view CharacterUnlockedPrefix = "character_unlocked_";

  // The step value behind both traffic bounds.
  [[nodiscard]] static int Traffic();

  template <typename T, std::size_t N, typename Make>
  static std::array<Property<T>, N> MakeArray(Make make);
  static std::array<Property<int>, kVehicleCount> MakeVehicleLevels();
  static std::array<Property<bool>, kVehicleCount> MakeVehicleUnlocked();
  static std::array<Property<bool>, kCharacterCount> MakeCharacterUnlocked();
};

}  // namespace game
