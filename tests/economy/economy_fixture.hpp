#pragma once

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "src/economy/coins_manager.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace economy_testing {

// A live engine with the game's statics reset and the smallest economy scene: a wallet, the
// coin shop, the sound player and (in a game scene) the board router.
class EconomyFixture : public testing_support::SceneFixture {
 protected:
  EconomyFixture() { testing_support::ResetGameStatics(); }
  ~EconomyFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // A fresh engine (and statics) for the next row of a table.
  void Restart() {
    Host().Quit();
    engine_.reset();
    testing_support::ResetGameStatics();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{});
  }

  template <typename T>
  static T& Make(const char* name = "Economy") {
    return *engine::GameObject::Create(name)->AddComponent<T>();
  }

  // Wallet with `coins` stored, shop, sounds; a game scene with its router unless `menu`.
  void MakeShop(int coins, bool menu = false) {
    engine::Settings::SetInt("my_coins", coins);
    game::LoadingSettings::acctualScene = menu ? game::SceneType::Menu : game::SceneType::Game1;
    wallet = &Make<game::CoinsManager>("Wallet");
    shop = &Make<game::CoinsShop>("Shop");
    sounds = &Make<game::SoundController>("Sounds");
    router = &Make<game::GuiController>("Router");
    Step();  // the sound player reads its switch when it starts
  }

  game::CoinsManager* wallet = nullptr;
  game::CoinsShop* shop = nullptr;
  game::SoundController* sounds = nullptr;
  game::GuiController* router = nullptr;
};

}  // namespace economy_testing
