/*
 * Pins the figures Conf hands out: catalogue prices, vehicle and character figures, upgrade prices
 * and the adjustable settings. Upgraded speed and handling also depend on the levels kept in
 * Values, so a test sets a vehicleLevel entry before it reads them. The settings are writable
 * statics shared by the whole process, and ResetToDefaults puts them back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/foundation_fixture.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"

namespace {

using game::Conf;
using game::Values;

class ConfTest : public foundation_testing::FoundationFixture {};

// Valid indices are 0 to 9 for vehicles and 0 to 10 for characters. Outside them prices, speed and
// handling fall back to 0, but vitality falls back to 1.
TEST_F(ConfTest, CatalogueGettersWithOutOfRangeFallbacks) {
  EXPECT_EQ(Conf::GetVehiclePrice(0), 0);
  EXPECT_EQ(Conf::GetVehiclePrice(9), 88000);
  EXPECT_EQ(Conf::GetVehiclePrice(10), 0);
  EXPECT_EQ(Conf::GetVehiclePrice(-1), 0);
  EXPECT_EQ(Conf::GetCharacterPrice(0), 0);
  EXPECT_EQ(Conf::GetCharacterPrice(10), 9000);
  EXPECT_EQ(Conf::GetCharacterPrice(11), 0);
  EXPECT_EQ(Conf::GetCharacterVitality(0), 1);
  EXPECT_EQ(Conf::GetCharacterVitality(6), 3);
  EXPECT_EQ(Conf::GetCharacterVitality(11), 1);
  EXPECT_EQ(Conf::GetCharacterVitality(-1), 1);
  EXPECT_EQ(Conf::GetVehicleDefaultSpeed(2), 0.95f);
  EXPECT_EQ(Conf::GetVehicleDefaultHandling(4), 0.95f);
  EXPECT_EQ(Conf::GetVehicleDefaultHandling(10), 0.0f);
  EXPECT_EQ(Conf::GetVehicleSpeed(10), 0.0f);
  EXPECT_EQ(Conf::GetVehicleSpeed(-1), 0.0f);
  EXPECT_EQ(Conf::GetVehicleHandling(-1), 0.0f);
}

TEST_F(ConfTest, UpgradedSpeedAndHandlingAddTheLevelBonus) {
  EXPECT_EQ(Conf::GetVehicleSpeed(5), 1.0f);
  Values::vehicleLevel[5].SetValue(5);
  EXPECT_EQ(Conf::GetVehicleSpeed(5), Conf::ParamMax);  // fills the garage bar exactly
  Values::vehicleLevel[0].SetValue(2);
  // Each level adds 0.06, so level 2 lifts 0.8 to 0.92; the default getter ignores the level.
  EXPECT_EQ(Conf::GetVehicleHandling(0), 0.8f + 2.0f * 0.06f);
  EXPECT_EQ(Conf::GetVehicleDefaultHandling(0), 0.8f);
}

TEST_F(ConfTest, UpgradePrices) {
  // The price is (level + 1) squared times 500: level 2 gives 9 x 500 = 4500.
  const int expected[] = {500, 2000, 4500, 8000, 12500};
  for (int level = 0; level < 5; ++level) EXPECT_EQ(Conf::GetUpgradePrice(level), expected[level]) << level;
  // The last level that fits an int: 2072 squared times 500 is 2146592000, while 2073 squared
  // times 500 is 2148664500 and exceeds 2147483647.
  EXPECT_EQ(Conf::GetUpgradePrice(2071), 2072 * 2072 * 500);
  EXPECT_EQ(Conf::GetUpgradePrice(2072), std::numeric_limits<int>::max());  // saturates, no overflow
  EXPECT_EQ(Conf::GetUpgradePrice(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
}

TEST_F(ConfTest, DefaultsAndReset) {
  EXPECT_EQ(Conf::lives, 3);
  EXPECT_EQ(Conf::durationTimeLevel, 60.0f);
  EXPECT_EQ(Conf::distanceToDrive, 5000);
  EXPECT_FALSE(Conf::testMode);
  EXPECT_EQ(Conf::numberLanes, 2);
  EXPECT_EQ(Conf::upgradeMultiplier, 1.05f);
  EXPECT_EQ(Conf::levelsMaxEnemyNumber, 45);
  Conf::lives = 1;
  Conf::maxSpeed = 140.0f;
  Conf::rightLaneType = 2;
  Conf::ResetToDefaults();
  EXPECT_EQ(Conf::lives, 3);
  EXPECT_EQ(Conf::maxSpeed, 100.0f);
  EXPECT_EQ(Conf::rightLaneType, 1);
}

}  // namespace
