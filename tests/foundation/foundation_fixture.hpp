#pragma once

#include "src/foundation/pool/object_pool_manager.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/foundation/debug/gui_styles.hpp"
#include "src/foundation/debug/screenshot.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/foundation/tweens/anim_master.hpp"
#include "src/foundation/util/file_utils.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/police.hpp"
#include "support/scene_fixture.hpp"

namespace foundation_testing {

// Puts every process-wide record of the foundation back to its start state.
inline void ResetFoundationStatics() {
  game::Values::ResetForTests();
  game::Conf::ResetToDefaults();
  game::LoadingSettings::ResetToDefaults();
  game::Police::present = false;
  game::Layers::ResetForTests();
  game::ObjectPoolManager::ResetForTests();
  game::ScenesManager::ResetForTests();
  game::SOCore::ResetKeyRegistriesForTests();
  game::AnimMaster::ResetForTests();
  game::Screenshot::ResetForTests();
  game::FileUtils::ResetForTests();
  game::GUIDebugLabel::labelContent.clear();
}

// A live engine with the project's layer table and the foundation's statics reset before and
// after each test.
class FoundationFixture : public testing_support::SceneFixture {
 protected:
  FoundationFixture() {
    ResetFoundationStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
  }
  ~FoundationFixture() override { ResetFoundationStatics(); }
};

}  // namespace foundation_testing
