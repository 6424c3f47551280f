/*
 * Checks the economy's small parts one at a time: upgrade multipliers, the wallet, a quest
 * channel, boost levels and wheels. A test that needs saved values writes them first and creates
 * the component afterwards, because the component takes them from the store as it is created. It
 * then asserts on what the component answers, on what was written back, or on the captured log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/engine.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/economy/vehicles_configuration.hpp"
#include "src/foundation/values/conf.hpp"
#include "support/scene_fixture.hpp"

namespace {

using game::PlayerVehicleType;

class EconomyServices : public testing_support::SceneFixture {
 protected:
  // Conf holds static values that outlive a test, so they go back to their defaults before the
  // next body runs.
  EconomyServices() { game::Conf::ResetToDefaults(); }
  template <typename T>
  T& Make() {
    return *engine::GameObject::Create("Economy")->AddComponent<T>();
  }
};

TEST_F(EconomyServices, ABikeWithoutUpgradesHasItsCatalogueFigures) {
  const auto& upgrades = Make<game::VehicleUpgrades>();
  const game::VehicleParameters row = game::VehiclesConfiguration::GetVehicleParameters(PlayerVehicleType::Vehicle4);
  const game::VehicleParameters upgraded = upgrades.GetVehicleParameters(PlayerVehicleType::Vehicle4);
  // Compared exactly, not approximately: level 0 must leave the catalogue value untouched.
  EXPECT_EQ(upgraded.maxSpeed, row.maxSpeed);
  EXPECT_EQ(upgraded.acceleration, row.acceleration);
  EXPECT_FLOAT_EQ(row.maxSpeed, 110.0f);
  EXPECT_FLOAT_EQ(row.minSpeed, 15.53428f);
  EXPECT_FLOAT_EQ(row.defaultSpeed, 15.53428f);
  // A number with no bike behind it gives a row whose speed is 0.
  EXPECT_EQ(game::VehiclesConfiguration::GetVehicleParameters(static_cast<PlayerVehicleType>(10)).maxSpeed, 0.0f);
}

TEST_F(EconomyServices, StoredUpgradesMultiplyTheirParameters) {
  engine::Settings::SetInt("Vehicle6Speed", 5);
  engine::Settings::SetInt("Vehicle6Handling", 2);
  engine::Settings::SetInt("Vehicle6Braking", 99);  // out of range: clamped and reported
  const auto& upgrades = Make<game::VehicleUpgrades>();
  const game::VehicleParameters bike = upgrades.GetVehicleParameters(PlayerVehicleType::Vehicle6);
  EXPECT_FLOAT_EQ(bike.maxSpeed, 230.0f);
  EXPECT_FLOAT_EQ(bike.acceleration, 0.4375f);
  // A level adds five per cent: level 2 gives 1 + 2 × 0.05 = 1.1, and level 5, the cap the stored
  // 99 falls to, gives 1.25.
  EXPECT_FLOAT_EQ(bike.handling, 0.8f * 1.1f);
  EXPECT_FLOAT_EQ(bike.brake, 1.3f * 1.25f);
  EXPECT_EQ(bike.lives, 1);
  EXPECT_EQ(upgrades.GetActualLevel(PlayerVehicleType::Vehicle6, game::VehicleUpgrades::ParameterType::Braking), 5);
  // At level 5 there is no further step to offer.
  EXPECT_FALSE(upgrades.CheckUpgradeAvaibalility(PlayerVehicleType::Vehicle6, game::VehicleUpgrades::ParameterType::Speed));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Vehicle6Braking"));
}

TEST_F(EconomyServices, TheWalletKeepsItsStoredBalance) {
  engine::Settings::SetInt("my_coins", 120);
  auto& wallet = Make<game::CoinsManager>();
  EXPECT_EQ(wallet.coinsAmount, 120);
  wallet.coinsAmount += 30;
  // The sum lives in the component until this call writes it to the store.
  wallet.SaveMyCoins();
  EXPECT_EQ(engine::Settings::GetInt("my_coins"), 150);
}

TEST_F(EconomyServices, ANegativeStoredBalanceIsReportedAndStartsAtZero) {
  engine::Settings::SetInt("my_coins", -5);
  EXPECT_EQ(Make<game::CoinsManager>().coinsAmount, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "my_coins"));
}

TEST_F(EconomyServices, AQuestChannelLogsAndRaises) {
  game::Quests::Event channel("Overtaken");
  int received = 0;
  channel.Invoked.Add([&](int value) { received += value; });
  channel.Invoke(3);
  EXPECT_EQ(received, 3);
  EXPECT_TRUE(log.Contains("Overtaken Invoked"));
}

TEST_F(EconomyServices, BoostUpgradesAnswerWhetherAPickupKindIsUpgraded) {
  engine::Settings::SetInt("Shield", 2);
  const auto& upgrades = Make<game::UpgradesController>();
  EXPECT_TRUE(upgrades.IsUpgraded(game::PowerUpType::Invincible));
  EXPECT_FALSE(upgrades.IsUpgraded(game::PowerUpType::CoinsMagnet));
  // True with nothing stored for it, unlike the magnet above.
  EXPECT_TRUE(upgrades.IsUpgraded(game::PowerUpType::Health));
}

TEST_F(EconomyServices, TheWheelsTakeTheKindTheyAreGiven) {
  auto& wheels = Make<game::VehicleWheels>();
  wheels.SetWheels(game::WheelType::Wheel7);
  EXPECT_EQ(wheels.ActualWheels(), game::WheelType::Wheel7);
}

}  // namespace

// Mended: a balance near the top of the int range stops there instead of wrapping negative.
TEST_F(EconomyServices, TheWalletSaturatesAtTheLargestInt) {
  constexpr int kTop = std::numeric_limits<int>::max();
  engine::Settings::SetInt("my_coins", kTop - 5);
  auto& wallet = Make<game::CoinsManager>();
  // The sum would pass the limit by 5, so the balance stops at kTop; the later spend of kTop then
  // lands on exactly 0.
  wallet.IncreaseCoins(10, false);
  EXPECT_EQ(wallet.CoinsAmount(), kTop);
  wallet.SaveMyCoins();
  EXPECT_EQ(engine::Settings::GetInt("my_coins"), kTop);
  wallet.DecreaseCoins(kTop);
  EXPECT_EQ(wallet.CoinsAmount(), 0);
}
