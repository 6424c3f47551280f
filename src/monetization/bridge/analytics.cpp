/*
 * Builds and sends the game's progress events. Each report first refills the shared parameter
 * table, then sends one or two events with it, so paired events carry the same snapshot.
 */
#include "src/monetization/bridge/analytics.hpp"

#include "src/foundation/values/values.hpp"
#include "src/monetization/sdk/scsdk.hpp"

namespace game {

sdk::EventParameters Analytics::parameters_;

void Analytics::AddCommonParameters() {
  // The table is static and outlives the report, so without this the five values would pile up
  // with every call.
  parameters_.clear();
  const int vehicle = Values::selectedVehicle;
  // Guards the lookup below: a negative index, or one past the level list, reports level 0 while
  // the index itself is still sent unchanged.
  const bool known = vehicle >= 0 && vehicle < static_cast<int>(Values::vehicleLevel.size());
  parameters_.emplace_back("level", Values::level.Value());
  parameters_.emplace_back("diamonds", Values::diamonds.Value());
  parameters_.emplace_back("selected_vehicle", vehicle);
  parameters_.emplace_back("selected_vehicle_level", known ? Values::vehicleLevel[static_cast<std::size_t>(vehicle)].Value() : 0);
  parameters_.emplace_back("selected_character", Values::selectedCharacter);
}

void Analytics::Send(const std::string& name) { sdk::SCSDK::SendEvent(name, parameters_); }

void Analytics::ReportVehicleUnlocked(int index) {
  AddCommonParameters();
  Send("vehicle_unlocked");
  // The index is part of the event name, so index 3 sends "Unlocked_vehicle_3" besides the general
  // event.
  Send("Unlocked_vehicle_" + std::to_string(index));
}

void Analytics::ReportVehicleTried(int index) {
  AddCommonParameters();
  Send("vehicle_tried");
  Send("vehicle_tried_" + std::to_string(index));
}

void Analytics::ReportCharacterUnlocked(int index) {
  AddCommonParameters();
  Send("character_unlocked");
  Send("Unlocked_character_" + std::to_string(index));
}

void Analytics::ReportCharacterTried(int index) {
  AddCommonParameters();
  Send("character_tried");
  Send("character_tried_" + std::to_string(index));
}

void Analytics::ReportVehicleUpgraded(int level) {
  AddCommonParameters();
  Send("Vehicle_upgraded_to_level_" + std::to_string(level));
}

void Analytics::ReportQuestFinished(const std::string& key) {
  AddCommonParameters();
  Send("finished_quest_" + key);
}

}  // namespace game
