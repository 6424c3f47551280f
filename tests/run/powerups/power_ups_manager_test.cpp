/*
 * Checks how pickups move between a shared pool and the terrain blocks of the track. The manager
 * fills the pool with switched-off copies, draws from it when a block is placed, records the
 * block's slots under its id and takes the pickups back when the block is disabled.
 * OnElementPlaced delays the placing by some frames, while SpawnPowerUps places at once, so most
 * tests call the latter. Draws are random, so the tests rely on counts and on rules that hold for
 * whichever kind comes up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/run/powerups/power_up.hpp"
#include "src/run/powerups/power_ups_manager.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/waypoint.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::PowerUp;
using game::PowerUpsManager;
using game::PowerUpType;

// A manager with a pool of two kinds (3 copies each) that skips no block, and blocks of three
// lanes of two waypoints, each lane running along z from x = 4 × lane.
class PowerUpsManagerTest : public testing_support::SceneFixture {
 protected:
  PowerUpsManagerTest() {
    // The game's static state is shared by all tests in the process, so it is reset before the
    // manager is created and again after the host has quit.
    testing_support::ResetGameStatics();
    for (const auto& [path, kind] : {std::pair{"Test/Magnet", PowerUpType::CoinsMagnet}, std::pair{"Test/Speed", PowerUpType::MegaSpeed}})
      Host().GetResources().RegisterTemplate(path, [kind] {
        GameObject* object = GameObject::Create("Pickup");
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // A pickup starts out moving, so that the test of a placed block can show that placing it
        // stops it.
        body->velocity = {1.0f, 0.0f, 0.0f};
        object->AddComponent<PowerUp>()->type = kind;
        GameObject::Create("Glow", &object->GetTransform());
        return object;
      });
    manager = GameObject::Create("PowerUps")->AddComponent<PowerUpsManager>();
    manager->powerUpInstancesCount = 3;
    for (const char* path : {"Test/Magnet", "Test/Speed"}) {
      GameObject* original = engine::Instantiate(path);
      // Skips the five characters of "Test/", leaving "Magnet" or "Speed"; the pool's copies take
      // their names from this, as in "Magnet_0".
      original->SetName(path + 5);
      original->SetActive(false);
      manager->powerUpTypes.emplace_back(original->GetComponent<PowerUp>());
    }
    // The count and the originals must be set before this call, since the pool is built from them.
    manager->InitPowerUpInstances();
    // 1 / 2 has a whole part of 0, so each block gets a draw.
    manager->SetNumOfPowerUpsPerTerrainBlock(2.0f);  // no block skipped
  }
  ~PowerUpsManagerTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  static game::TerrainElement& Block(const std::string& name, int lanes = 3) {
    GameObject* root = GameObject::Create(name);
    auto* block = root->AddComponent<game::TerrainElement>();
    for (int lane = 0; lane < lanes; ++lane) {
      game::LaneWaypoints points;
      for (int i = 0; i < 2; ++i) {
        GameObject* point = GameObject::Create("Waypoint", &root->GetTransform());
        // Lane 2, for example, has its waypoints at (8, 0, 0) and (8, 0, 10), so a pickup's x
        // gives away its lane and its z the waypoint.
        point->GetTransform().SetPosition({4.0f * static_cast<float>(lane), 0.0f, 10.0f * static_cast<float>(i)});
        point->AddComponent<game::Waypoint>();
        points.waypoints.emplace_back(point);
      }
      block->waypoints.push_back(points);
    }
    return *block;
  }
  // Leaves out the empty slots. A block that was never recorded also gives an empty list, so tests
  // that care about the difference look at `usedPowerUps` directly.
  std::vector<PowerUp*> Placed(const game::TerrainElement& block) const {
    std::vector<PowerUp*> found;
    const auto entry = manager->usedPowerUps.find(block.Id());
    if (entry != manager->usedPowerUps.end())
      for (const auto& slot : entry->second)
        if (slot) found.push_back(slot.Get());
    return found;
  }

  PowerUpsManager* manager = nullptr;
};

TEST_F(PowerUpsManagerTest, ThePoolIsParkedBelowTheOriginAndSwitchedOff) {
  ASSERT_TRUE(manager->powerUpsInstancesParent);
  EXPECT_EQ(manager->powerUpsInstancesParent->Name(), "PowerUpsInstances");
  EXPECT_EQ(manager->powerUpsInstancesParent->GetTransform().Parent(), &manager->GetTransform());
  // Two kinds with three copies each; the originals are not part of the pool.
  ASSERT_EQ(manager->unusedPowerUps.size(), 6u);
  std::vector<std::string> names;
  for (const auto& pickup : manager->unusedPowerUps) {
    names.push_back(pickup->GetGameObject().Name());
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_FALSE(pickup->GetGameObject().ActiveSelf());
    EXPECT_EQ(pickup->GetTransform().Position(), (Vector3{0.0f, -100.0f, 0.0f}));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Magnet_0", "Magnet_1", "Magnet_2", "Speed_0", "Speed_1", "Speed_2"}));
}

// A placed block gets its pickup at the third frame end, on a lane's first waypoint, facing the
// second; removing the block brings the pickup back to the pool, switched off.
TEST_F(PowerUpsManagerTest, ABlockPlacedAndRemoved) {
  game::TerrainElement& block = Block("Block");
  manager->OnElementPlaced(block);
  Step(2);
  EXPECT_TRUE(Placed(block).empty());
  Step();
  const std::vector<PowerUp*> placed = Placed(block);
  ASSERT_EQ(placed.size(), 1u);
  PowerUp& pickup = *placed.front();
  EXPECT_TRUE(pickup.IsActive());
  EXPECT_TRUE(pickup.GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(pickup.GetTransform().Find("Glow")->GetGameObject().ActiveSelf());
  const Vector3 at = pickup.GetTransform().Position();
  EXPECT_EQ(at.z, 0.0f);
  ASSERT_EQ(block.usedPositions.size(), 1u);
  // The first part of a used position is the lane index, so lane 2 means x = 8.
  EXPECT_EQ(at.x, 4.0f * static_cast<float>(block.usedPositions.front().first));
  EXPECT_NEAR(engine::Vector3::Distance(pickup.GetTransform().Forward(), {0.0f, 0.0f, 1.0f}), 0.0f, 1e-5f);
  const auto* body = pickup.GetGameObject().GetComponent<engine::Rigidbody>();
  // The template gave the body a velocity along x; left in place, it would carry the pickup off
  // its lane.
  EXPECT_EQ(body->velocity, Vector3::Zero());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(manager->unusedPowerUps.size(), 5u);
  EXPECT_EQ(manager->spawnedPowerUpTypeAmount[pickup.type], 1);

  manager->OnElementDisabled(block);
  EXPECT_EQ(manager->usedPowerUps.count(block.Id()), 0u);
  EXPECT_EQ(manager->unusedPowerUps.size(), 6u);
  EXPECT_FALSE(pickup.IsActive());
  EXPECT_FALSE(pickup.GetGameObject().ActiveSelf());
  // The lane positions must be freed too, or a block used again would still count them as taken.
  EXPECT_TRUE(block.usedPositions.empty());
}

// The whole part k of 1 / rate: k blocks are skipped before each draw; a rate of 0 never draws.
TEST_F(PowerUpsManagerTest, TheCountRuleSkipsBlocks) {
  struct Row {
    float rate;
    std::vector<bool> given;
  };
  // At a rate of 0.4, 1 / 0.4 is 2.5, so two blocks are skipped and the third gets a pickup, over
  // and over. At a rate of 1 one block is skipped before each draw.
  const Row rows[] = {
      {2.0f, {true, true, true}},
      {1.0f, {false, true, false, true}},
      {0.4f, {false, false, true, false, false, true}},
      {0.0f, {false, false, false, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    manager->SetNumOfPowerUpsPerTerrainBlock(row.rate);
    // The count carries over between calls, so without this a row would start with the skips left
    // by the row before.
    manager->numOfBlockPassedSinceLastPowerUpSpawn = 0;
    std::vector<bool> given;
    for (std::size_t i = 0; i < row.given.size(); ++i) given.push_back(manager->GetRandomPowerUp() != nullptr);
    EXPECT_EQ(given, row.given);
  }
}

// Once every pickup is on a block, the next blocks stay empty but are still recorded.
TEST_F(PowerUpsManagerTest, AFullPoolPlacesNothingMore) {
  manager->powerUpsPerBlock = 3;
  std::vector<game::TerrainElement*> blocks;
  std::size_t placed = 0;
  // Kinds already placed are refused while not upgraded: a block ends its placing at the first.
  for (int i = 0; i < 12; ++i) {
    blocks.push_back(&Block("Block" + std::to_string(i)));
    // The counts of placed kinds span blocks, so they are cleared to let each block take one of
    // each kind again.
    manager->spawnedPowerUpTypeAmount.clear();
    manager->SpawnPowerUps(*blocks.back());
    placed += Placed(*blocks.back()).size();
    // Slots are recorded even when empty, so a block has three entries whatever was placed on it.
    EXPECT_EQ(manager->usedPowerUps.at(blocks.back()->Id()).size(), 3u);
  }
  // The pool holds 2 × 3 = 6 pickups. With the counts cleared a block's first draw cannot be
  // refused, so each block places at least one while the pool lasts, and twelve blocks are more
  // than enough.
  EXPECT_EQ(placed, 6u);
  EXPECT_TRUE(manager->unusedPowerUps.empty());
  // One or two, depending on the draws: a repeated kind ends the placing on a block.
  const std::size_t onFirst = Placed(*blocks.front()).size();
  manager->OnElementDisabled(*blocks.front());
  EXPECT_EQ(manager->unusedPowerUps.size(), onFirst);
}

TEST_F(PowerUpsManagerTest, ASecondPickupOfAKindAlreadyPlacedIsRefused) {
  manager->powerUpsPerBlock = 3;
  // With a single kind in the pool the second draw must repeat it, whatever the random choice.
  for (auto& pickup : manager->unusedPowerUps) pickup->type = PowerUpType::CoinsMagnet;
  game::TerrainElement& block = Block("Block");
  manager->SpawnPowerUps(block);
  EXPECT_EQ(Placed(block).size(), 1u);
  EXPECT_EQ(manager->spawnedPowerUpTypeAmount[PowerUpType::CoinsMagnet], 1);
}

TEST_F(PowerUpsManagerTest, EmptySegmentsAtTheStartAreRecordedEmpty) {
  manager->numOfEmptySegmentsFromTheBeggining = 1;
  game::TerrainElement& first = Block("First");
  game::TerrainElement& second = Block("Second");
  // This block uses up the one empty segment but still gets its entry, so removing it later works
  // as for other blocks.
  manager->SpawnPowerUps(first);
  manager->SpawnPowerUps(second);
  EXPECT_EQ(manager->usedPowerUps.at(first.Id()).size(), 1u);
  EXPECT_TRUE(Placed(first).empty());
  EXPECT_EQ(Placed(second).size(), 1u);
}

TEST_F(PowerUpsManagerTest, ATakenPickupIsAnnouncedAndSwitchedOff) {
  game::TerrainElement& block = Block("Block");
  manager->SpawnPowerUps(block);
  PowerUp& pickup = *Placed(block).front();
  std::vector<PowerUp*> heard;
  manager->PowerUpPicked.Add(manager, [&](PowerUp& taken) { heard.push_back(&taken); });
  manager->RegisterPowerUpPickAction(pickup);
  EXPECT_EQ(heard, (std::vector<PowerUp*>{&pickup}));
  EXPECT_FALSE(pickup.GetGameObject().ActiveSelf());
}

TEST_F(PowerUpsManagerTest, RotateToNormalTurnsTheManagersUpOntoTheNormal) {
  GameObject* object = GameObject::Create("Thing");
  // The manager is not rotated, so its up axis is +y and the object has to be turned by 90
  // degrees.
  manager->RotateToNormal({1.0f, 0.0f, 0.0f}, object->GetTransform());
  EXPECT_NEAR(Vector3::Distance(object->GetTransform().Up(), {1.0f, 0.0f, 0.0f}), 0.0f, 1e-5f);
}

}  // namespace
