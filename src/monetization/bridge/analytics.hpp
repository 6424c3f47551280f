#pragma once

#include <string>

#include "src/monetization/sdk/sdk_utils.hpp"

namespace game {

// The game's own progress events (unlocks, tries for a video, upgrades, finished quests), sent
// through the SDK, each with the player's state at that moment: "level", "diamonds",
// "selected_vehicle", "selected_vehicle_level", "selected_character".
class Analytics {
 public:
  static void ReportVehicleUnlocked(int index);
  static void ReportVehicleTried(int index);
  static void ReportCharacterUnlocked(int index);
  static void ReportCharacterTried(int index);
  static void ReportVehicleUpgraded(int level);
  static void ReportQuestFinished(const std::string& key);

 private:
  // Refills the shared table with the five common values, read once per report.
  static void AddCommonParameters();
  static void Send(const std::string& name);

  static sdk::EventParameters parameters_;
};

}  // namespace game
