#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/legacy_press.hpp"
#include "screens/flow_fixture.hpp"
#include "src/economy/choose_upgrade_panel.hpp"

namespace {

class LegacyPress : public screens_testing::FlowFixture {};

// The buttons `overtake garage press` lists, each pressed as the first action of a fresh start:
// the "Paint" tab's button is hidden at first (its panel is the open one), so a finger opens
// another tab first.
TEST_F(LegacyPress, EveryListedButtonCanBeTheFirstPress) {
  std::vector<std::string> names = {"UpgradeSpeed", "UpgradeHandling", "UpgradeBraking", "UnlockVehicle",
                                    "PreviousVehicle", "NextVehicle", "Paint", "Wheels", "Upgrades",
                                    "CoinsMagnetBoost", "ShieldBoost", "SmallCarBoost", "NitroBoost",
                                    "HeadStartBoost", "SecondChanceBoost", "DoubleScoreBoost"};
  for (int i = 1; i <= 10; ++i) names.push_back("GarageVehicle" + std::to_string(i));
  for (int i = 1; i <= 8; ++i) {
    names.push_back("Color" + std::to_string(i));
    names.push_back("Wheel" + std::to_string(i));
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    NewEngine();
    Begin(2);
    EXPECT_TRUE(app::PressLegacyButton(Host(), name));
    if (name == "Paint") {
      const game::ChooseUpgradePanel* tabs = engine::FindObjectOfType<game::ChooseUpgradePanel>();
      ASSERT_NE(tabs, nullptr);
      EXPECT_FALSE(tabs->buttons[0]->ActiveSelf());  // the Paint tab is the open one again
      EXPECT_TRUE(tabs->onIndicators[0]->ActiveSelf());
    }
  }
  NewEngine();
  Begin(2);
  EXPECT_FALSE(app::PressLegacyButton(Host(), "NoSuchButton"));
}

}  // namespace
