/*
 * Builds the table of saved progress, giving each value its settings key, default and clamp, and
 * derives the difficulty figures from the level. A saved value is first loaded when something
 * calls its `Value()` and is then served from its cache. The traffic bounds and the required
 * distance are worked out anew on each call, so they follow a level change at once.
 */
#include "src/foundation/values/values.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/math/mathf.hpp"
#include "src/foundation/values/conf.hpp"

namespace game {

// Calls `make(0)` to `make(N - 1)` and builds each element in place from the returned temporary.
// `Property` can be neither copied nor moved, so filling a ready-made array in a loop would not
// compile.
template <typename T, std::size_t N, typename Make>
std::array<Property<T>, N> Values::MakeArray(Make make) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Property<T>, N>{make(static_cast<int>(I))...};
  }(std::make_index_sequence<N>{});
}

// The index is part of the saved key ("vehicle_level_0" to "vehicle_level_9"), so reordering the
// vehicles would hand saved upgrades to the wrong ones.
std::array<Property<int>, Values::kVehicleCount> Values::MakeVehicleLevels() {
  return MakeArray<int, kVehicleCount>([](int i) {
    return Property<int>(std::string(VehicleLevelPrefix) + std::to_string(i), 0, 0, Conf::ParamSteps);
  });
}

// Index 0 alone is unlocked by default, which matches the default of `vehicle`.
std::array<Property<bool>, Values::kVehicleCount> Values::MakeVehicleUnlocked() {
  return MakeArray<bool, kVehicleCount>(
      [](int i) { return Property<bool>(std::string(VehicleUnlockedPrefix) + std::to_string(i), i == 0); });
}

std::array<Property<bool>, Values::kCharacterCount> Values::MakeCharacterUnlocked() {
  return MakeArray<bool, kCharacterCount>(
      [](int i) { return Property<bool>(std::string(CharacterUnlockedPrefix) + std::to_string(i), i == 0); });
}

// Built in this order at start-up; construction reads nothing from the store.
Property<int> Values::diamonds{"diamonds", 0};
Property<int> Values::level{"level", 1, 1, std::numeric_limits<int>::max()};
Property<int> Values::vehicle{"vehicle", 0, 0, kVehicleCount - 1};
Property<int> Values::character{"character", 0, 0, kCharacterCount - 1};
std::vector<int> Values::trialCharacters;
std::array<Property<int>, Values::kVehicleCount> Values::vehicleLevel = MakeVehicleLevels();
std::array<Property<bool>, Values::kVehicleCount> Values::vehicleUnlocked = MakeVehicleUnlocked();
std::array<Property<bool>, Values::kCharacterCount> Values::characterUnlocked = MakeCharacterUnlocked();
int Values::selectedVehicle = 0;
int Values::selectedCharacter = 0;
int Values::bonusDiamonds = 0;

// Level 1 gives 0, level 4 gives 1 (0.85 rounded) and level 10 gives 3 (2.55 rounded).
int Values::Traffic() {
  // 0.28333333f is the float nearest 17/60; the product is formed in single precision.
  return engine::Mathf::RoundToInt(static_cast<float>(level.Value() - 1) * 0.28333333f);
}

// With four lanes the factor is 1, so level 10 gives a minimum of 3 + 1 = 4 and a maximum of 3 + 3
// = 6.
int Values::MinTraffic() {
  const float lanes = static_cast<float>(Conf::numberLanes) * 0.25f;
  return engine::Mathf::RoundToInt(lanes * static_cast<float>(Traffic() + 1));
}

int Values::MaxTraffic() {
  const float lanes = static_cast<float>(Conf::numberLanes) * 0.25f;
  return engine::Mathf::RoundToInt(lanes * static_cast<float>(Traffic() + 3));
}

// Halving the level makes the logarithm start at zero: level 2 needs 2000, level 3 needs 2700, and
// level 1 has its own shorter 800.
float Values::RequiredDistance() {
  const int current = level.Value();
  if (current <= 1) return 800.0f;  // the saved level is clamped to 1 or more
  // Log base 1.5 in double, narrowed to float; the rest in single precision.
  const float logarithm = engine::Mathf::Log(static_cast<float>(current) * 0.5f, 1.5f);
  return logarithm * 700.0f + 2000.0f;
}

int Values::ProperCharacter() {
  if (std::find(trialCharacters.begin(), trialCharacters.end(), selectedCharacter) != trialCharacters.end())
    return selectedCharacter;
  return character.Value();
}

// Leaves the store's entries alone, so the next read loads whatever was saved before.
void Values::ResetForTests() {
  diamonds.ResetForTests();
  level.ResetForTests();
  vehicle.ResetForTests();
  character.ResetForTests();
  for (auto& property : vehicleLevel) property.ResetForTests();
  for (auto& property : vehicleUnlocked) property.ResetForTests();
  for (auto& property : characterUnlocked) property.ResetForTests();
  trialCharacters.clear();
  selectedVehicle = 0;
  selectedCharacter = 0;
  bonusDiamonds = 0;
}

}  // namespace game
