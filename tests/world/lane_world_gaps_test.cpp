/*
 * Breaks the lane world in one way at a time and checks that the log names the gap in exactly one
 * line while the world keeps running. A table row changes the settings before the scene is built,
 * pokes the running scene after its first frame, or does both. The shared test body then runs 240
 * frames and counts the lines that hold the expected text. The fill and trigger pokes repeat their
 * call, so a message logged on every call would be caught.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/player_vehicle.hpp"
#include "src/world/terrain_obstacle_manager.hpp"
#include "world/lane_world_fixture.hpp"

namespace {

using world_testing::TerrainManager;

// An authoring gap of the lane world: a change to the scene's values, or a poke after its first
// frame, and the line the log must say once.
struct Gap {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Runs before Start, because the scene is built from the settings there. Empty means no change.
  std::function<void(content::LaneWorldSettings&)> author;
  // Runs after the first frame, when the hubs can be found. May be empty.
  std::function<void()> poke;
  // Any part of a log line is enough, and the line's level does not matter.
  const char* said;
};

void FillTraffic() {
  auto* traffic = game::EnemyVehicleManager::Instance();
  traffic->numOfEmptySegmentsFromTheBeggining = 0;
  for (int i = 0; i < 3; ++i) traffic->FillBlock(*TerrainManager::Instance()->usedElements[0]);
}

void FillObstacles() {
  auto* obstacles = game::TerrainObstacleManager::Instance();
  obstacles->numOfEmptySegmentsFromTheBeggining = 0;
  // At a rate of 0 the slots between obstacles would be INT_MAX, so practically no obstacle would
  // come due.
  obstacles->SetNumOfStaticObstaclesPerTerrainBlock(1.0f);
  for (int i = 0; i < 3; ++i) obstacles->SpawnObstacles(*TerrainManager::Instance()->usedElements[0]);
}

// The bike meets an exit trigger that sits one level below its block, twice.
void StrayExitTrigger() {
  engine::GameObject* stray =
      engine::GameObject::Create("Stray", &TerrainManager::Instance()->usedElements[0]->GetTransform());
  stray->SetLayer(game::Layers::ExitTriggerLayer());
  auto* volume = stray->AddComponent<engine::BoxCollider>();
  volume->isTrigger = true;
  auto* bike = engine::FindObjectOfType<game::PlayerVehicle>();
  // The handler is called directly, so no physics contact is needed.
  for (int i = 0; i < 2; ++i) bike->OnTriggerEntered(*volume);
}

// The lookup waits until the poke runs, because the table is built before any scene exists. Only
// the pointer is captured, so the name must live as long as the table, as a string literal does.
std::function<void()> DestroyObject(const char* name) {
  return [name] { engine::Destroy(engine::GameObject::Find(name)); };
}

// Traffic needs three waypoints per lane and obstacles need two, so those rows set one fewer. The
// fill pokes use usedElements[0] and so cannot be paired with the row that has no blocks.
const Gap kGaps[] = {
    {"NoBlockTemplates", [](auto& s) { s.blockTemplates = 0; }, nullptr, "no block templates"},
    {"NoTrafficTemplates", [](auto& s) { s.cars.clear(); }, nullptr, "no car templates"},
    {"TrafficLanesOfTwoWaypoints", [](auto& s) { s.block.waypoints = 2; }, FillTraffic, "fewer than three waypoints"},
    {"LanesOfOneWaypoint", [](auto& s) { s.block.waypoints = 1; }, FillObstacles, "fewer than two waypoints"},
    {"ExitTriggerOneLevelBelowItsBlock", nullptr, StrayExitTrigger, "is not two levels below a block"},
    {"NoPlayerPath", nullptr, DestroyObject("Waypoints"), "no PlayerWayManager in the scene"},
    {"NoInputManager", nullptr, DestroyObject("InputManager"), "no InputManager in the scene"},
};

class LaneWorldGapTest : public world_testing::LaneWorldFixture, public testing::WithParamInterface<Gap> {
 protected:
  // Counts lines, not occurrences: a line that holds the text twice still counts once.
  [[nodiscard]] int Mentions(const std::string& text) const {
    int count = 0;
    for (const engine::LogLine& line : log.Lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};

TEST_P(LaneWorldGapTest, IsLoggedOnceAndTheWorldGoesOn) {
  const Gap& gap = GetParam();
  if (gap.author) gap.author(settings);
  Start();
  if (gap.poke) gap.poke();
  Step(240);  // past the bike's start delay
  // A count of 0 means the gap went by in silence, and more than 1 that the message repeats with
  // calls or frames.
  EXPECT_EQ(Mentions(gap.said), 1) << gap.said;
}

INSTANTIATE_TEST_SUITE_P(Gaps, LaneWorldGapTest, testing::ValuesIn(kGaps),
                         [](const testing::TestParamInfo<Gap>& info) { return std::string(info.param.name); });

}  // namespace
