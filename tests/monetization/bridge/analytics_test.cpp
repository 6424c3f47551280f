#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/firebase/firebase_analytics.hpp"
#include "platform/native/android_objects.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/analytics.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// Both the game values and the native bridge are static, so the fixture resets them before and
// after each test. The Android objects and the analytics object are installed after the bridge
// reset, which would otherwise come too late.
class AnalyticsTest : public testing_support::SceneFixture {
 protected:
  AnalyticsTest() {
    testing_support::ResetGameStatics();
    platform::NativeBridge::Reset();
    platform::InstallAndroidObjects();
    analytics_ = platform::FirebaseAnalytics::Install();
    analytics_->CallStatic("setConsent", {true});
  }
  ~AnalyticsTest() override {
    platform::NativeBridge::Reset();
    testing_support::ResetGameStatics();
  }
  std::shared_ptr<platform::FirebaseAnalytics> analytics_;
};

TEST_F(AnalyticsTest, EveryReportCarriesThePlayersStateInOrder) {
  game::Values::level.SetValue(12);
  game::Values::diamonds.SetValue(250);
  game::Values::selectedVehicle = 3;
  // The level is stored per vehicle, so the expected "0" must come from slot 3, the selected
  // vehicle.
  game::Values::vehicleLevel[3].SetValue(0);
  game::Values::selectedCharacter = 1;
  game::Analytics::ReportVehicleUnlocked(3);
  const Parameters common = {{"level", "12"}, {"diamonds", "250"}, {"selected_vehicle", "3"}, {"selected_vehicle_level", "0"},
                             {"selected_character", "1"}};
  const auto& sent = analytics_->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].name, "vehicle_unlocked");
  EXPECT_EQ(sent[1].name, "Unlocked_vehicle_3");
  // Comparing vectors of pairs checks the order of the parameters as well as their values.
  EXPECT_EQ(sent[0].parameters, common);
  EXPECT_EQ(sent[1].parameters, common);
}

TEST_F(AnalyticsTest, TheEventNamesOfEachReport) {
  game::Analytics::ReportVehicleTried(2);
  game::Analytics::ReportCharacterUnlocked(4);
  game::Analytics::ReportCharacterTried(5);
  game::Analytics::ReportVehicleUpgraded(5);
  game::Analytics::ReportQuestFinished("daily_1");
  std::vector<std::string> names;
  for (const auto& event : analytics_->Sent()) names.push_back(event.name);
  // The unlock and try reports send two events each, the upgrade and quest reports one, so five
  // calls give eight names.
  EXPECT_EQ(names, (std::vector<std::string>{"vehicle_tried", "vehicle_tried_2", "character_unlocked", "Unlocked_character_4",
                                             "character_tried", "character_tried_5", "Vehicle_upgraded_to_level_5",
                                             "finished_quest_daily_1"}));
}

}  // namespace
