/*
 * Resets the game's static state in one inline function, so that a test starts from the same
 * values whichever tests ran before it in the process. Types with a reset function of their own
 * are asked to do it; the others have their public statics set here directly. Flags and scales get
 * their start value, notifications lose their handlers, and static object handles are emptied. A
 * new mutable static in the game needs a line here too, or its value carries over from one test to
 * the next.
 */
#pragma once

#include "src/economy/qte/qte_display.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/foundation/pool/object_pool_manager.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/screens/user_interface.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/debug/gui_styles.hpp"
#include "src/foundation/debug/screenshot.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/foundation/tweens/anim_master.hpp"
#include "src/foundation/util/file_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/game_cont.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/boards/choose_level.hpp"
#include "src/monetization/bridge/plugin_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/touchui/drag_observer.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/player_vehicle.hpp"
#include "src/world/police.hpp"
#include "src/world/skide_mark_car_cont.hpp"
#include "src/world/quality_set.hpp"

namespace testing_support {

// Puts every process-wide record of the game back to its start state, static notifications
// included (their owner-bound handlers must not outlive a test's engine). Tests and benchmarks
// run many engines in one process, so each fixture calls it before and after its engine.
inline void ResetGameStatics() {
  game::Values::ResetForTests();
  game::Conf::ResetToDefaults();
  game::LoadingSettings::ResetToDefaults();
  game::PluginsBinding::ResetForTests();
  game::PluginManager::ResetForTests();
  game::ChooseLevel::ResetForTests();
  game::Layers::ResetForTests();
  game::ObjectPoolManager::ResetForTests();
  game::ScenesManager::ResetForTests();
  game::SOCore::ResetKeyRegistriesForTests();
  game::AnimMaster::ResetForTests();
  game::Screenshot::ResetForTests();
  game::FileUtils::ResetForTests();
  game::GUIDebugLabel::labelContent.clear();
  game::GameCont::ResetForTests();
  // A scale left behind by a slowed or halted run would otherwise change the pace of the next
  // test.
  game::GameplayState::gameTimeScale = 1.0f;
  game::DragObserver::ResetForTests();
  game::TouchObserver::ResetForTests();
  // The device class tests overwrite this value and finish on Medium, so it has to be put back to
  // Low.
  game::QualitySet::DevicePerformance = game::PerformanceType::Low;
  game::Police::present = false;
  game::Police::tail = false;
  // Empties the handle, since the object it referred to belongs to an engine that is gone or about
  // to go.
  game::Police::instance.Reset();
  // Clear drops every handler at once, whoever added it, so a fixture must subscribe its own
  // handlers after this function has run.
  game::Police::OnClose.Clear();
  game::Police::OnVeryClose.Clear();
  game::EnemyCarsManager::eventEnemyVehicleDisabled.Clear();
  game::GameplayController::OnGameStart.Clear();
  game::GameplayController::OnGameOver.Clear();
  game::GameplayController::LostLife.Clear();
  // PlayerVehicleController here and PlayerVehicleControler below are two different types from
  // different headers; each has its own notifications, and clearing one leaves the other as it
  // was.
  game::PlayerVehicleController::OnLevelStarted.Clear();
  game::PlayerVehicleController::OnLevelCompleted.Clear();
  game::PlayerVehicleController::OnVehicleCollision.Clear();
  game::PlayerVehicleController::OnReset.Clear();
  game::PlayerVehicleController::OnOvertake.Clear();
  game::PlayerVehicleControler::OnCloseOvertake.Clear();
  game::InputReceiver::OnInputChange.Clear();
  game::BikeAnimations::OnStuntStart.Clear();
  game::BikeAnimations::OnStuntEnd.Clear();
  game::UserInterface::ResetForTests();
  game::Services::ResetForTests();
  // ResetSdkDevice makes this call too, so a test that uses both helpers runs it twice in a row.
  sdk::SCSDK::ResetForTests();
  game::BulletScript::carSide = false;
  game::BulletCollisionObserver::OnDestroyed.Clear();
  game::PlayerVehicleCollisionObserver::OnImpact.Clear();
  game::WheelsSmog::ins.Reset();
  game::Quests::UI::QuestDisplay::NewQuestRequest.Clear();
  game::QTE::BaseQTEDisplay::ResetForTests();
}

}  // namespace testing_support
