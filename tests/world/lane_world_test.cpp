/*
 * Drives the small lane world as a whole: road blocks, the origin shift, obstacles, traffic,
 * bullets and explosions. A test adjusts the settings if it needs to, calls Start to build the
 * scene and run its first frame, then triggers events by hand and compares pools, event order and
 * positions. Most parts meet at the road's blocks: leaving one through its exit trigger places the
 * next, releases the old one and frees the spots taken on it. Settings changed after Start come
 * too late for the built scene, and the hubs are fetched through Instance only after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "content/scenes/lane_world_scene.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/skid_mark_builder.hpp"
#include "src/economy/time_offers_controller.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/presentation/visual_effect.hpp"
#include "src/world/bullet_manager.hpp"
#include "src/world/enemy_vehicle.hpp"
#include "src/world/enemy_vehicle_manager.hpp"
#include "src/world/physics_tick_helper.hpp"
#include "src/world/position_reset.hpp"
#include "src/world/waypoint_rings.hpp"
#include "src/world/terrain_element.hpp"
#include "src/world/terrain_manager.hpp"
#include "src/world/terrain_obstacle_manager.hpp"
#include "src/world/vehicle_behaviour.hpp"
#include "world/lane_world_fixture.hpp"

namespace {

using game::TerrainElement;
using game::TerrainManager;

using LaneWorldTest = world_testing::LaneWorldFixture;

// Three blocks of 30 m reach 90 m, far short of 1000 m, so the pool runs dry while the first road
// is laid. The manager then warns and keeps the road it has instead of making more blocks.
TEST_F(LaneWorldTest, TheFirstRoadCoversItsLengthAndAnExhaustedPoolWarns) {
  settings.terrainLength = 1000.0f;
  TerrainManager* road = Start();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->ElementCount(), 3);
  EXPECT_EQ(road->usedElements.size(), 3u);
  EXPECT_TRUE(road->availableRoadElements.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No available terrain elements"));
  // The chain is closed: each block starts where the one before ends.
  EXPECT_NEAR(road->usedElements[1]->GetTransform().Position().z, 30.0f, 1e-4f);
  EXPECT_NEAR(road->usedElements[2]->GetTransform().Position().z, 60.0f, 1e-4f);
  EXPECT_EQ(road->usedElements[0]->GetGameObject().Name(), "Block01");
}

TEST_F(LaneWorldTest, AnExitAddsOneBlockAheadAndReturnsTheBlockLeftOnce) {
  TerrainManager* road = Start();
  // The fixture's 40 m of road take two blocks of 30 m, which leaves one of the three spare.
  ASSERT_EQ(road->ElementCount(), 2);
  std::vector<std::string> events;
  auto placed = road->ElementPlaced.Subscribe([&](TerrainElement& b) { events.push_back("placed " + b.GetGameObject().Name()); });
  auto released = road->ElementDisabled.Subscribe([&](TerrainElement& b) { events.push_back("released " + b.GetGameObject().Name()); });
  // This block and the spare one's name are read before the exit, since that call changes both
  // lists they come from.
  TerrainElement* first = road->usedElements[0].Get();
  const std::string third = road->availableRoadElements[0]->GetGameObject().Name();
  road->OnPlayerTriggerEntered(Exit(*first));
  road->OnPlayerTriggerEntered(Exit(*first));  // the trigger is off now: nothing
  // The count is not lowered by a release: it reaches 3 although one of the three blocks is back
  // in the pool.
  EXPECT_EQ(road->ElementCount(), 3);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "placed " + third);  // the block left is never the next
  EXPECT_EQ(events[1], "released " + first->GetGameObject().Name());
  EXPECT_EQ(road->availableRoadElements.size(), 1u);
  EXPECT_FALSE(first->passTrigger->Enabled());
}

TEST_F(LaneWorldTest, ABlockPlacedAfterAnOriginShiftJoinsTheChain) {
  settings.originRadius = 20.0f;
  TerrainManager* road = Start();
  game::VehicleBehaviour* bike = game::GameplayState::Instance()->playerCar.Get();
  ASSERT_NE(bike, nullptr);
  int shifts = 0;
  auto counted = engine::FindObjectOfType<game::PositionReset>()->Shifted.Subscribe([&](float) { ++shifts; });
  // Kinematic, so that gravity and forces do not move the bike between placing it and the checks.
  bike->body->isKinematic = true;
  auto* marks = engine::FindObjectOfType<engine::SkidMarkBuilder>();
  ASSERT_NE(marks, nullptr);
  const int drawn = marks->AddSkidMark({1.0f, 0.0f, 24.0f}, engine::Vector3::Up(), 1.0f, -1);
  // z = 25 is beyond the radius of 20 and is brought back to 0. The skid mark at z = 24 moves by
  // the same 25 and ends at -1.
  bike->GetTransform().SetPosition({30.0f, 0.5f, 25.0f});  // far out in x as well
  Step(1);
  EXPECT_EQ(shifts, 1);  // only z counts, so one shift brings it back
  EXPECT_NEAR(marks->WorldPosition(drawn).z, -1.0f, 1e-3f);  // the marks shift with the road
  Step(3);
  // x is still 30 during these frames, so a check that counted x would shift again.
  EXPECT_EQ(shifts, 1);
  EXPECT_NEAR(bike->GetTransform().Position().z, 0.0f, 1e-3f);
  TerrainElement* last = road->usedElements.back().Get();
  // Taken after the shift: a joint remembered from before it would lie 25 m off.
  const engine::Vector3 joint = last->helper->GetNextPosition();
  road->OnPlayerTriggerEntered(Exit(*road->usedElements[0]));
  EXPECT_NEAR((road->usedElements.back()->GetTransform().Position() - joint).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(LaneWorldTest, ObstacleSlotsConvertTheirRateSafely) {
  struct Case {
    float rate;
    int slots;
  };
  // The result is 1 / rate cut to a whole number: 0.5 gives 2, 0.3 gives 3 from 3.33, and 4 gives
  // 0 from 0.25. Rates of zero or less give INT_MAX. 1e-12 would give about 1e12, too large for a
  // 32-bit int; converting such a float is undefined in C++, so it has to end at INT_MAX before
  // the conversion.
  const Case cases[] = {{0.0f, INT_MAX}, {-1.0f, INT_MAX}, {0.5f, 2}, {1.0f, 1}, {0.3f, 3}, {1e-12f, INT_MAX}, {4.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(game::TerrainObstacleManager::SlotsBetweenObstacles(c.rate), c.slots) << c.rate;
}

TEST_F(LaneWorldTest, ObstaclesTakeLaneEndsAndTheSpotsFreeWhenTheBlockLeaves) {
  settings.obstacleRate = 1.0f;
  TerrainManager* road = Start();
  auto* obstacles = game::TerrainObstacleManager::Instance();
  ASSERT_NE(obstacles, nullptr);
  TerrainElement* block = road->usedElements[0].Get();
  // With no empty opening segments asked for, the call below may fill even the first block.
  obstacles->numOfEmptySegmentsFromTheBeggining = 0;
  // Rate 1: one slot in two draws (k = 1); the counter is due, so the first slot does.
  obstacles->numOfBlockPassedSinceLastObstacleSpawn = 1;
  obstacles->SpawnObstacles(*block);
  ASSERT_EQ(block->usedPositions.size(), 1u);
  // One of the two copies is now out on the block.
  EXPECT_EQ(obstacles->unusedObstacles.size(), 1u);
  road->OnPlayerTriggerEntered(Exit(*block));
  EXPECT_TRUE(block->usedPositions.empty());
  // The spot is free at once, but the obstacle itself is still out; it returns to the pool only
  // after a delay.
  EXPECT_EQ(obstacles->unusedObstacles.size(), 1u);
  obstacles->ChangeObstaclesActivityState(false);  // the scene's own fills stay out of the count
  Step(60);  // 0.75 s later it is back in the pool
  EXPECT_EQ(obstacles->unusedObstacles.size(), 2u);
}

TEST_F(LaneWorldTest, TrafficAlternatesLaneHalvesAndTheSwitchOffKeepsEveryCar) {
  Start();
  auto* traffic = game::EnemyVehicleManager::Instance();
  ASSERT_NE(traffic, nullptr);
  ASSERT_EQ(traffic->unusedVehicles.size(), 3u);
  TerrainManager* road = TerrainManager::Instance();
  traffic->numOfEmptySegmentsFromTheBeggining = 0;
  std::vector<int> lanes;
  std::vector<float> lengths;
  // Lane and length are noted inside the event, so they show the car as it is at the moment of
  // placing.
  auto placed = traffic->VehiclePlaced.Subscribe([&](game::EnemyVehicle& car) {
    lanes.push_back(car.enemyController->targetLane);
    lengths.push_back(car.enemyController->bounds.Size().z);
  });
  traffic->FillBlock(*road->usedElements[1]);
  // Two lanes make two halves of one lane each, so a fill places one car per lane and the third
  // copy stays in the pool.
  EXPECT_EQ(lanes, (std::vector<int>{0, 1}));
  EXPECT_EQ(traffic->unusedVehicles.size(), 1u);
  // Copies built switched off measure their model when first placed, like the first copy.
  ASSERT_EQ(lengths.size(), 2u);
  for (const float length : lengths) EXPECT_NEAR(length, 4.2f, 1e-4f);
  for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("no renderers"), std::string::npos) << line.text;

  // Off: every copy parked once, the never-placed one included; on again: the next block fills.
  traffic->ChangeVehiclesActivityState(false);
  EXPECT_EQ(traffic->unusedVehicles.size(), 3u);
  // A second switch-off must not park the cars again, or the pool would hold the same car twice.
  traffic->ChangeVehiclesActivityState(false);
  EXPECT_EQ(traffic->unusedVehicles.size(), 3u);
  traffic->ChangeVehiclesActivityState(true);
  traffic->FillBlock(*road->usedElements[0]);
  // The two cars noted before, plus two from this fill.
  EXPECT_EQ(lanes.size(), 4u);
}

TEST_F(LaneWorldTest, TrafficReplansOnItsOwnPhaseAndParksForEachReason) {
  settings.block.lanes = 4;
  Start();
  auto* traffic = game::EnemyVehicleManager::Instance();
  const game::WaypointManager* rings = game::WaypointManager::Instance();
  ASSERT_TRUE(traffic && rings);
  traffic->numOfEmptySegmentsFromTheBeggining = 0;
  TerrainElement& block = *TerrainManager::Instance()->usedElements[0];
  // Holds the cars of the latest fill only. Parked cars go back to the pool and can be handed out
  // again, so fill clears the list first.
  std::vector<game::EnemyVehicle*> cars;
  auto placed = traffic->VehiclePlaced.Subscribe([&](game::EnemyVehicle& car) { cars.push_back(&car); });
  // One car in lanes 0-1, then one in lanes 2-3.
  const auto fill = [&] {
    cars.clear();
    traffic->FillBlock(block);
    EXPECT_EQ(cars.size(), 2u);
  };
  // Both conditions are needed: a pooled car that is still active would stay on the road, and an
  // inactive one outside the pool would be lost to later fills.
  const auto parked = [&](game::EnemyVehicle& car) {
    const auto& pool = traffic->unusedVehicles;
    const bool pooled = std::any_of(pool.begin(), pool.end(), [&car](const auto& each) { return each.Get() == &car; });
    return pooled && !car.GetGameObject().ActiveSelf();
  };

  // Each car re-plans on the one step in twelve its creation number gives it.
  fill();
  game::PhysicsTickHelper* ticks = game::PhysicsTickHelper::Instance();
  std::vector<int> phases;
  for (game::EnemyVehicle* car : cars) {
    game::EnemyVehicleController& driver = *car->enemyController;
    const int phase = driver.enemyVehicleControllerCurrentInstanceNumber % 12;
    phases.push_back(phase);
    std::vector<int> acted;
    // 24 ticks are two full rounds of twelve, so wherever the tick number starts, each remainder
    // comes up twice and the expected list is the phase twice. The throttle is cleared before each
    // call and a plan sets it to 1, which marks the steps that acted.
    for (int i = 0; i < 24; ++i) {
      // The helper ticks first, so the driver and the note below read the same tick number. No
      // frame is stepped in this loop, so the world around the cars stands still.
      ticks->FixedUpdate();
      driver.throttle = 0.0f;
      driver.FixedUpdate();
      if (driver.throttle == 1.0f) acted.push_back(static_cast<int>(ticks->TickNumber() % 12));
    }
    EXPECT_EQ(acted, (std::vector<int>{phase, phase}));
  }
  // Different phases keep the two cars from planning on the same step.
  EXPECT_NE(phases[0], phases[1]);

  // Off the road's edge: parked within a frame. Heading for slot -1: parked at the next plan.
  cars[0]->GetTransform().SetPosition({0.0f, -6.0f, 10.0f});
  Step(1);
  EXPECT_TRUE(parked(*cars[0]));
  cars[1]->enemyController->nextWaypointIndex = -1;
  // Replan answers false when it has parked the car, and the parking is done by the time it
  // returns, with no frame in between.
  EXPECT_FALSE(cars[1]->enemyController->Replan());
  EXPECT_TRUE(parked(*cars[1]));

  // At the newest waypoint of its lane with no road ahead: parked in every lane (lanes 0-1 aim
  // back, behind a car that faces forward).
  fill();
  for (game::EnemyVehicle* car : cars) {
    game::EnemyVehicleController& driver = *car->enemyController;
    // The lane's entry in waypointIndexes is one past its newest waypoint, hence the - 1.
    const int newest = rings->waypointIndexes[static_cast<std::size_t>(driver.targetLane)] - 1;
    driver.nextWaypointIndex = newest;
    // Standing on the waypoint, the car has reached its goal and needs a next one, which the road
    // does not have.
    car->GetTransform().SetPosition(rings->WaypointAt(newest, driver.targetLane)->GetTransform().Position());
    EXPECT_FALSE(driver.Replan()) << "lane " << driver.targetLane;
    EXPECT_TRUE(parked(*car)) << "lane " << driver.targetLane;
  }
  // Three in the pool again: over both fills no car was lost or pooled twice.
  EXPECT_EQ(traffic->unusedVehicles.size(), 3u);
}

TEST_F(LaneWorldTest, BulletsAlternateMusclesRunOutAndTwoHitsDestroyACar) {
  settings.bullets = 5;
  Start();
  auto* gun = game::BulletManager::Instance();
  ASSERT_NE(gun, nullptr);
  // A setting of 5 makes a pool of 10 bullets.
  ASSERT_EQ(gun->unusedBullets.size(), 10u);
  gun->Fire();
  gun->Fire();
  ASSERT_EQ(gun->usedBullets.size(), 2u);
  // No frame has passed since the shots, so each bullet still stands where it was fired: the first
  // at leftPos, the second at rightPos.
  EXPECT_NEAR((gun->usedBullets[0]->GetTransform().Position() - gun->leftPos->Position()).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((gun->usedBullets[1]->GetTransform().Position() - gun->rightPos->Position()).Magnitude(), 0.0f, 1e-4f);
  // Eight bullets are left for these ten shots, so the last two find the pool empty.
  for (int i = 0; i < 10; ++i) gun->Fire();
  EXPECT_EQ(gun->usedBullets.size(), 10u);  // the pool never grows: later shots are lost
  EXPECT_TRUE(gun->unusedBullets.empty());

  auto* traffic = game::EnemyVehicleManager::Instance();
  traffic->numOfEmptySegmentsFromTheBeggining = 0;
  traffic->FillBlock(*TerrainManager::Instance()->usedElements[1]);
  game::EnemyVehicle* car = nullptr;
  // Any car on the road will do; the loop keeps the last one found.
  for (auto& each : engine::FindObjectsOfType<game::EnemyVehicle>()) car = each;
  ASSERT_NE(car, nullptr);
  auto* hits = car->GetGameObject().GetComponent<game::BulletCollisionObserver>();
  int destroyed = 0;
  // The event is static and shared by all observers, so this counts every destroyed target and not
  // just this car.
  auto counted = game::BulletCollisionObserver::OnDestroyed.Subscribe([&](engine::GameObject&) { ++destroyed; });
  hits->RegisterHit(50.0f, car->GetTransform());
  EXPECT_EQ(destroyed, 0);
  // The second hit of 50 uses up the 100 health. The value is back at 100 right afterwards, so the
  // car does not come out of the pool already damaged.
  hits->RegisterHit(50.0f, car->GetTransform());
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(car->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(hits->health, 100.0f);
}

TEST_F(LaneWorldTest, FlyingBulletsHitACarWhateverSideHearsTheContactFirst) {
  Start();
  auto* traffic = game::EnemyVehicleManager::Instance();
  traffic->numOfEmptySegmentsFromTheBeggining = 0;
  traffic->FillBlock(*TerrainManager::Instance()->usedElements[1]);
  Step(1);
  game::EnemyVehicle* car = nullptr;
  for (auto& each : engine::FindObjectsOfType<game::EnemyVehicle>()) car = each;
  ASSERT_NE(car, nullptr);
  // Holds the car in place, since the muzzle below is set up once from its position.
  car->GetGameObject().GetComponent<engine::Rigidbody>()->isKinematic = true;
  int destroyed = 0;
  auto counted = game::BulletCollisionObserver::OnDestroyed.Subscribe([&](engine::GameObject&) { ++destroyed; });
  // Both muzzles at the car: every shot enters it within its first step.
  auto* gun = game::BulletManager::Instance();
  engine::GameObject* muzzle = engine::GameObject::Create("Muzzle");
  // 0.7 m is half of the car's height of 1.4 m.
  muzzle->GetTransform().SetPosition(car->GetTransform().Position() + engine::Vector3(0.0f, 0.7f, 0.0f));
  // Shots alternate between the two positions, so both must be the same spot for the two shots to
  // start alike.
  gun->leftPos = gun->rightPos = &muzzle->GetTransform();
  for (int shot = 0; shot < 2; ++shot) {
    gun->Fire(engine::Vector3::Zero(), engine::Vector3::Forward(), engine::Quaternion::Identity());
    // Each shot gets two frames of its own, so the first contact is dealt with before the next
    // bullet starts.
    Step(2);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(car->GetGameObject().ActiveSelf());
  EXPECT_EQ(gun->unusedBullets.size(), 10u);  // both bullets came back on contact
}

// Six hits in one frame take the five pooled small explosions and a new one; once played they
// are back in the pool, and the next six take the same copies and play them again.
TEST_F(LaneWorldTest, ExplosionsOfDestroyedTargetsGoBackToTheirPoolOncePlayed) {
  Start();
  engine::GameObject& rock = content::BuildLaneObstacle("Rock", {1.0f, 1.0f, 1.0f})->GetGameObject();
  auto* hits = rock.GetComponent<game::BulletCollisionObserver>();
  // Passing true counts switched-off copies as well, so this is every copy that exists, pooled or
  // playing.
  const auto copies = [] { return engine::FindObjectsOfType<game::VisualEffect>(true).size(); };
  const auto playing = [] {
    std::size_t count = 0;
    // This search leaves out switched-off copies, so effects waiting in the pool do not count.
    for (const game::VisualEffect* effect : engine::FindObjectsOfType<game::VisualEffect>())
      count += effect->GetGameObject().GetComponent<engine::ParticleEmitter>()->IsPlaying() ? 1 : 0;
    return count;
  };
  const std::size_t before = copies();
  // A hit of 100 destroys the rock on its own, so six hits ask for six explosions. No frame passes
  // between them, so none can go back to the pool in time to serve twice.
  for (int i = 0; i < 6; ++i) hits->RegisterHit(100.0f, rock.GetTransform());
  EXPECT_EQ(playing(), 6u);
  const std::size_t grown = copies();
  EXPECT_EQ(grown, before + 1);
  Step(60);  // past the small explosion's 0.8 s
  // No active copy is left, which means that the extra sixth one was switched off like the pooled
  // five.
  EXPECT_EQ(engine::FindObjectsOfType<game::VisualEffect>().size(), 0u);
  for (int i = 0; i < 6; ++i) hits->RegisterHit(100.0f, rock.GetTransform());
  EXPECT_EQ(playing(), 6u);
  // The sixth copy was kept, so the second round finds enough in the pool and builds nothing.
  EXPECT_EQ(copies(), grown);
}

TEST_F(LaneWorldTest, TheSceneBuildsWithoutMissingHubs) {
  Start();
  // Two seconds of play come first, so lookups made after the first frame also get to run.
  Step(120);
  game::GameplayController::Instance()->GoToMenu();  // as the player leaves at its time limit
  Step(1);
  for (const engine::LogLine& line : log.Lines()) {
    // The text is checked apart from the level, because a missing object may also be logged below
    // Error.
    EXPECT_EQ(line.text.find("not found"), std::string::npos) << line.text;
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

}  // namespace
