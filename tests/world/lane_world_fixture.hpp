#pragma once

#include <gtest/gtest.h>

#include "content/scenes/lane_world_scene.hpp"
#include "engine/engine.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace world_testing {

using game::TerrainElement;
using game::TerrainManager;

// The smallest lane world: three block templates of 2 lanes x 3 waypoints (30 m), a still bike
// and the run's hubs.
class LaneWorldFixture : public testing_support::SceneFixture {
 protected:
  LaneWorldFixture() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    settings.block = {30.0f, 3.5f, 2, 3, 60.0f};
    settings.blockTemplates = 3;
    settings.terrainLength = 40.0f;
    settings.cars = {{"Car", {1.8f, 1.4f, 4.2f}, 50.0f}};
    settings.carCopies = 3;
    settings.obstacles = {{1.0f, 1.0f, 1.0f}};
    settings.obstacleCopies = 2;
    settings.bike.minVelocity = 0.0f;
    settings.bike.maxVelocity = 0.0f;
  }
  ~LaneWorldFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // Loads the world and runs its first frame (the components start); the time offers are over.
  TerrainManager* Start() {
    content::RegisterLaneWorldScene(Host(), settings, "TestLanes");
    Host().Start("TestLanes");
    Step(1);
    if (auto* offers = game::TimeOffersController::Instance()) offers->waitForTimeOffers = false;
    return TerrainManager::Instance();
  }
  static engine::Collider& Exit(TerrainElement& block) { return *block.passTrigger.Get(); }

  content::LaneWorldSettings settings;
};

}  // namespace world_testing
