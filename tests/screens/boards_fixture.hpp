/*
 * Builds the scene parts that the router and level chooser tests share, and brackets each test
 * with a reset of the game's statics, so a value one test leaves behind cannot reach the next. A
 * derived fixture calls Services to put the bridge, wallet, icons and sound on one object, then
 * creates its own router and hands it to AddBoards.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render_settings.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/camera_switcher.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/boards/main_menu.hpp"
#include "src/screens/boards/menu_board_sliding.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/remote/icons_manager.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace boards_testing {

// A router's scene in code: boards under a root, the bridge, the promo-icon placer, the wallet
// and a probe per board that counts the "ShowPanel" and "HidePanel" it hears.
class BoardsFixture : public testing_support::SceneFixture {
 protected:
  BoardsFixture() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
  }
  // The host quits before the reset, so whatever shutdown writes to the statics is cleared too.
  ~BoardsFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // Button `name`: a collider on an object of that name.
  engine::Collider* Button(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    return object->AddComponent<engine::BoxCollider>();
  }

  template <typename Router>
  void AddBoards(Router& router, int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Board" + std::to_string(i));
      auto* board = object->AddComponent<game::MenuBoardSliding>();
      board->posOut = {0.0f, 12.0f};
      // Append order matters: Board3 lands at index 3, and tests reach a board by casting its
      // BoardType to an index. A router other than GuiController must have a menuBoards list.
      if constexpr (std::is_same_v<Router, game::GuiController>) router.boards.emplace_back(board);
      else router.menuBoards.emplace_back(board);
    }
  }

  void Services() {
    engine::GameObject* services = engine::GameObject::Create("Services");
    bridge = services->AddComponent<game::PluginsBinding>();
    wallet = services->AddComponent<game::CoinsManager>();
    icons = services->AddComponent<game::IconsManager>();
    sound = services->AddComponent<game::SoundController>();
  }

  // Null until Services runs, so a fixture that skips it must not use these.
  game::PluginsBinding* bridge = nullptr;
  game::CoinsManager* wallet = nullptr;
  game::IconsManager* icons = nullptr;
  game::SoundController* sound = nullptr;
};

}  // namespace boards_testing
