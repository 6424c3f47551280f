/*
 * Checks how the traffic manager fills track pieces with pooled cars and takes them back. Most
 * tests pass track notifications straight to the manager and then read the result through Road and
 * On, with ExpectPoolConsistent checking the pool's lists. With a player on a piece, cars go three
 * links ahead of it; without one they go on the added piece itself, which lets a test choose where
 * they appear. Level and tuning are global values, so a test sets them before the notification
 * that should use them. Removed pieces give back their cars only between the start and the end
 * event of a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "src/run/powerups/power_ups_manager_new.hpp"
#include "world/world_fixture.hpp"

namespace {

using game::Conf;
using game::EnemyCarControler;
using game::EnemyCarsManager;
using game::TrackElement;
using world_testing::WorldFixture;

// A placed car as seen on the road.
struct Placed {
  // The values are taken at one moment, so a list built before a later notification does not
  // follow the cars afterwards.
  const TrackElement* piece;
  int lane;
  float progress;
  float speed;
  bool oncoming;
};

class EnemyCarsManagerTest : public WorldFixture {
 protected:
  EnemyCarsManagerTest() {
    MakeIdleStreaming();
    chain = MakeChain(8);
  }

  // A pool of two car kinds with `copies` each and the player on `playerPiece` (none: null).
  EnemyCarsManager* MakePool(int copies, TrackElement* playerPiece) {
    // The player is created once per test and reused by later calls, so on those it is the
    // assignment below that puts it on the wanted piece. A null piece leaves the manager without a
    // spawn place ahead of the player.
    if (!player) player = MakeStillPlayer(playerPiece);
    player->currentElement = playerPiece;
    // Two kinds double the copies: 3 copies make a pool of 6, and 8 make 16, the totals the tests
    // pass to the consistency check.
    EnemyCarsManager* traffic = MakeTraffic({CarPath(0), CarPath(1)}, copies);
    Step();  // starts the pool: it takes the player
    return traffic;
  }

  // The cars on the road, in placing order (by game time, then by progress within one piece).
  static std::vector<Placed> Road(const EnemyCarsManager& traffic) {
    std::vector<Placed> placed;
    for (const EnemyCarControler* car : CarsOnRoad(traffic)) {
      const game::PlayerTrackController* mover = car->TrackController();
      placed.push_back({mover->currentElement.Get(), mover->lane, mover->progress, mover->speed, car->oppositeDirection});
    }
    return placed;
  }
  // Sorting by progress makes index i the i-th car along the piece, whatever order the cars were
  // placed in. Cars with equal progress come in no fixed order, so a test must not rely on which
  // of them is first.
  static std::vector<Placed> On(const std::vector<Placed>& road, const TrackElement* piece) {
    std::vector<Placed> on;
    for (const Placed& car : road)
      if (car.piece == piece) on.push_back(car);
    std::sort(on.begin(), on.end(), [](const Placed& a, const Placed& b) { return a.progress < b.progress; });
    return on;
  }

  std::vector<TrackElement*> chain;
  game::PlayerVehicleController* player = nullptr;
};

TEST_F(EnemyCarsManagerTest, ThePoolIsBuiltParkedAndOffAtCreation) {
  EnemyCarsManager* traffic = MakePool(3, chain[0]);
  ASSERT_EQ(traffic->PoolSize(), 6);
  ASSERT_EQ(traffic->enemiesAvailableOfType.size(), 2u);
  EXPECT_EQ(traffic->vehiclesParent->Name(), "VehicleInstances");
  for (const auto& entry : traffic->listEnemyVehiclesAll) {
    const EnemyCarControler* car = entry.Get();
    const engine::Vector3 at = car->GetTransform().Position();
    // Parked cars lie at least about 300 units to the negative side in x and never above zero in y
    // or z. The bounds leave the exact spacing open.
    EXPECT_LT(at.x, -299.0f);
    EXPECT_LE(at.y, 0.0f);
    EXPECT_LE(at.z, 0.0f);
    EXPECT_GE(at.x, -20000.0f);
    EXPECT_FALSE(car->GetGameObject().ActiveSelf());
    EXPECT_EQ(car->GetTransform().Parent(), &traffic->vehiclesParent->GetTransform());
  }
  EXPECT_EQ(traffic->listEnemyVehiclesAll[0]->group, 0);
  // With three copies of each kind, index 3 is the first car of the second kind.
  EXPECT_EQ(traffic->listEnemyVehiclesAll[3]->group, 1);
  ExpectPoolConsistent(*traffic, 6);
}

// Placement over a few levels' tuning: the count per piece, one car per row at progress 0.2,
// 0.45, then 0.7, lanes among the traffic lanes, speeds in the tuning's range, halved oncoming.
TEST_F(EnemyCarsManagerTest, RowsFollowTheLevelsTuning) {
  struct Row {
    const char* name;
    int level;
    int numberLanes;
    int onTrack;     // Conf::enemyNumberSpawnOnTrack
    int levelsMax;   // Conf::levelsMaxEnemiesOnTrack
    float maxSpeed;  // the bike's top speed
    int opposite;    // Conf::oppositeLanesAmount
    int expected;
  };
  // The expected count comes from a different limit in different rows: 5 wanted cars under a level
  // cap of 3 end at 3, 1 wanted car is raised to 2, and 5 under a cap of 6 stay 5 because a top
  // speed of 100 brings no reduction.
  const Row rows[] = {
      {"fast bike halves", 2, 2, 5, 3, 141.0f, 2, 3},
      {"quicker bike takes a quarter, then the cap", 3, 2, 5, 3, 120.0f, 2, 3},
      {"the floor of two", 4, 2, 1, 3, 100.0f, 0, 2},
      {"three lanes, five cars", 7, 3, 5, 6, 100.0f, 2, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The reset has to come before the row's own values, or tuning from the previous row would
    // stay in force.
    Conf::ResetToDefaults();
    game::Values::level.SetValue(row.level);
    Conf::numberLanes = row.numberLanes;
    Conf::enemyNumberSpawnOnTrack = row.onTrack;
    Conf::levelsMaxEnemiesOnTrack = row.levelsMax;
    Conf::maxSpeed = row.maxSpeed;
    Conf::oppositeLanesAmount = row.opposite;
    // The flag belongs to the piece and outlasts the pool. Left set by one row, it would make the
    // next pool refuse chain[3] as already filled.
    for (TrackElement* piece : chain) piece->enemiesSpawned = false;
    EnemyCarsManager* traffic = MakePool(6, chain[0]);
    EXPECT_EQ(traffic->CalculateEnemiesAmountOnTrackElement(), row.expected);

    // The added piece only triggers the spawning here. The player is on chain[0], so the cars
    // appear on chain[3] and not on the last piece.
    traffic->HandleTrackAdd(*chain.back());

    const std::vector<Placed> cars = On(Road(*traffic), chain[3]);  // three links ahead of the player
    ASSERT_EQ(static_cast<int>(cars.size()), row.expected);
    // With one car per row the counter ends one below the number of cars: three cars leave it at
    // 2.
    EXPECT_EQ(traffic->rows, row.expected - 1);
    EXPECT_TRUE(chain[3]->enemiesSpawned);
    // Progress grows by 0.25 a row and stops at 0.7, so in the five-car case the third, fourth and
    // fifth car share one progress.
    const float progress[] = {0.2f, 0.45f, 0.7f, 0.7f, 0.7f};
    for (std::size_t i = 0; i < cars.size(); ++i) {
      EXPECT_FLOAT_EQ(cars[i].progress, progress[std::min<std::size_t>(i, 2)]);
      EXPECT_GE(cars[i].lane, 1);
      EXPECT_LE(cars[i].lane, row.numberLanes);
      // Lanes below the opposite amount are oncoming: an amount of 2 makes lane 1 oncoming, and 0
      // makes none.
      EXPECT_EQ(cars[i].oncoming, cars[i].lane < row.opposite);
      const float share = cars[i].oncoming ? 0.5f : 1.0f;
      EXPECT_GE(cars[i].speed, Conf::minSpeedEnemyVehicle * share);
      EXPECT_LE(cars[i].speed, Conf::maxSpeedEnemyVehicle * share);
    }
    ExpectPoolConsistent(*traffic, 12);
    // Destroyed at once, so the next row builds its pool without this one still around.
    engine::DestroyImmediate(&traffic->GetGameObject());
  }
}

TEST_F(EnemyCarsManagerTest, FreeRideKeepsTheTuningsCountUpToNine) {
  game::Values::level.SetValue(2);
  // The mode is set before the controller is created and started, because the controller takes it
  // over at its start.
  game::LoadingSettings::gameMode = game::GameMode::FreeRide;
  engine::GameObject::Create("Gameplay")->AddComponent<game::GameplayController>();  // logs: no bike loader
  EnemyCarsManager* traffic = MakePool(6, chain[0]);  // the run's hub starts in free ride
  ASSERT_EQ(game::GameplayController::Instance()->CurrentGameMode(), game::GameMode::FreeRide);
  // Twelve cars are wanted and the level cap is 3. Free ride passes over that cap and stops at
  // nine, which the pool of 12 can supply.
  Conf::enemyNumberSpawnOnTrack = 12;
  Conf::levelsMaxEnemiesOnTrack = 3;

  traffic->HandleTrackAdd(*chain.back());
  EXPECT_EQ(On(Road(*traffic), chain[3]).size(), 9u);
}

TEST_F(EnemyCarsManagerTest, LevelOnePlacesItsSixScriptedCarsAndNoMore) {
  game::Values::level.SetValue(1);
  EnemyCarsManager* traffic = MakePool(5, nullptr);  // no spawn place: cars go on the added piece
  for (int k = 1; k <= 4; ++k) traffic->HandleTrackAdd(*chain[static_cast<std::size_t>(k)]);

  const std::vector<Placed> road = Road(*traffic);
  // The pool holds ten cars, so stopping at six is due to the script and not to a lack of cars.
  ASSERT_EQ(road.size(), 6u);
  EXPECT_EQ(traffic->totalCount, 6);
  struct Expected {
    int piece;
    int lane;
    float progress;
  };
  // The script is listed by piece and then by progress, the order in which the loop below collects
  // the cars. Within piece 2 that order says nothing about which car was placed first.
  const Expected script[] = {{1, 2, 0.1f}, {1, 2, 0.7f}, {2, 1, 0.1f}, {2, 2, 0.4f}, {2, 1, 1.0f}, {3, 1, 1.0f}};
  std::vector<Placed> ordered;
  for (int k = 1; k <= 3; ++k)
    for (const Placed& car : On(road, chain[static_cast<std::size_t>(k)])) ordered.push_back(car);
  ASSERT_EQ(ordered.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ordered[i].piece, chain[static_cast<std::size_t>(script[i].piece)]);
    EXPECT_EQ(ordered[i].lane, script[i].lane);
    EXPECT_FLOAT_EQ(ordered[i].progress, script[i].progress);
    // 0.6 x the minimum, halved on the oncoming lane 1 (two-way tuning).
    EXPECT_FLOAT_EQ(ordered[i].speed, Conf::minSpeedEnemyVehicle * 0.6f * (script[i].lane == 1 ? 0.5f : 1.0f));
  }
  // The six cars are out after the third piece, so the fourth notification finds the script used
  // up.
  EXPECT_TRUE(traffic->FirstLevelConditions());
  EXPECT_TRUE(On(road, chain[4]).empty());
}

TEST_F(EnemyCarsManagerTest, RefusedNotificationsLeaveTheirPieceEmpty) {
  struct Row {
    const char* name;
    int level;
    int everyNth;  // Conf::howManyTrackToSpawn
    std::vector<bool> filled;  // per notification k = 0, 1, ...
  };
  const Row rows[] = {
      {"every fifth level leaves the first piece empty", 5, 1, {false, true, true, true}},
      {"every second notification from the first", 2, 2, {false, true, false, true}},
      // The refused first notification uses up the empty piece of level 10 as well.
      {"both", 10, 2, {false, true, false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::Values::level.SetValue(row.level);
    Conf::howManyTrackToSpawn = row.everyNth;
    for (TrackElement* piece : chain) piece->enemiesSpawned = false;
    EnemyCarsManager* traffic = MakePool(8, nullptr);
    for (std::size_t k = 0; k < row.filled.size(); ++k) {
      // Without a spawn place the added piece is the one filled, so notification k is judged on
      // chain[k + 1].
      traffic->HandleTrackAdd(*chain[k + 1]);
      // Flag and cars are checked separately, because a piece can hold cars while its flag is
      // still false, as when a row runs out of lanes.
      EXPECT_EQ(chain[k + 1]->enemiesSpawned, row.filled[k]) << "notification " << k;
      EXPECT_EQ(!On(Road(*traffic), chain[k + 1]).empty(), row.filled[k]) << "notification " << k;
    }
    engine::DestroyImmediate(&traffic->GetGameObject());
    Conf::howManyTrackToSpawn = 1;
  }
}

TEST_F(EnemyCarsManagerTest, NoTrafficDuringTheMegaSpeedOrOverTheLimit) {
  game::Values::level.SetValue(2);
  auto* powerUps = engine::GameObject::Create("PowerUps")->AddComponent<game::PowerUpsManagerNew>();
  EnemyCarsManager* traffic = MakePool(8, nullptr);

  powerUps->isMegaSpeed = true;
  traffic->HandleTrackAdd(*chain[1]);
  EXPECT_EQ(traffic->CarsInUse(), 0);
  EXPECT_EQ(traffic->spawnNumber, 0);  // refused before the notification is counted
  powerUps->isMegaSpeed = false;

  // The limit is compared with the cars already out, before placing. It does not trim a batch:
  // with a limit of 1 and no cars out, a whole batch of three still goes on the road, and only the
  // next notification is refused.
  Conf::maxEnemyNumber = 1;
  traffic->HandleTrackAdd(*chain[2]);  // none out: not over the limit
  const int out = traffic->CarsInUse();
  EXPECT_EQ(out, 3);
  traffic->HandleTrackAdd(*chain[3]);  // three out, over one
  EXPECT_EQ(traffic->CarsInUse(), out);
  EXPECT_FALSE(chain[3]->enemiesSpawned);
}

TEST_F(EnemyCarsManagerTest, AFilledSpawnPlaceIsNotFilledAgain) {
  game::Values::level.SetValue(2);
  EnemyCarsManager* traffic = MakePool(8, chain[0]);
  // The player stays on chain[0], so this notification and the next both lead to chain[3]. Its
  // flag stops the second one.
  traffic->HandleTrackAdd(*chain[6]);
  const int placed = traffic->CarsInUse();
  ASSERT_GT(placed, 0);
  traffic->HandleTrackAdd(*chain[7]);  // the same spawn place
  EXPECT_EQ(traffic->CarsInUse(), placed);
}

TEST_F(EnemyCarsManagerTest, MoreCarsPerRowThanLanesStopsTheRowInsteadOfReadingPastTheLanes) {
  game::Values::level.SetValue(2);
  Conf::numberEnemyinRow = 3;  // the tuning must keep this within numberLanes (2)
  Conf::enemyNumberSpawnOnTrack = 3;
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  // The first row takes both lanes and has none left for its third car. Placing stops there with
  // two cars on different lanes, and the piece is not marked as filled.
  traffic->HandleTrackAdd(*chain[1]);

  const std::vector<Placed> cars = On(Road(*traffic), chain[1]);
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_NE(cars[0].lane, cars[1].lane);
  EXPECT_FALSE(chain[1]->enemiesSpawned);  // filled only as far as it went
  ExpectPoolConsistent(*traffic, 16);
}

TEST_F(EnemyCarsManagerTest, ZeroTuningDivisorsAreReadAsOne) {
  game::Values::level.SetValue(2);
  // Read as 1, these mean that no notification is skipped and that each row holds one car, so the
  // usual three cars appear.
  Conf::howManyTrackToSpawn = 0;
  Conf::numberEnemyinRow = 0;
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  traffic->HandleTrackAdd(*chain[1]);
  EXPECT_EQ(On(Road(*traffic), chain[1]).size(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "EnemyCarsManager: Conf::howManyTrackToSpawn is below 1"));
}

// --- returns -------------------------------------------------------------------------------

TEST_F(EnemyCarsManagerTest, ARemovedPieceReturnsItsCarsOnlyOnceTheRunHasStarted) {
  game::Values::level.SetValue(2);
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  traffic->HandleTrackAdd(*chain[1]);
  traffic->HandleTrackAdd(*chain[2]);
  const std::size_t onFirst = On(Road(*traffic), chain[1]).size();
  const std::size_t onSecond = On(Road(*traffic), chain[2]).size();
  ASSERT_GT(onFirst, 0u);
  int returned = 0;
  // The handler counts only cars whose mover still points at chain[1], so a car returned from
  // another piece would not be counted.
  EnemyCarsManager::eventEnemyVehicleDisabled.Add([&](EnemyCarControler& car) {
    if (car.TrackController()->currentElement.Get() == chain[1]) ++returned;
  });

  // The run has not started, so this removal must leave the cars in place. The same call after the
  // start event returns them.
  traffic->HandleEventTrackRemove(*chain[1]);
  EXPECT_EQ(On(Road(*traffic), chain[1]).size(), onFirst);

  traffic->HandleEventStartGame();
  traffic->HandleEventTrackRemove(*chain[1]);
  EXPECT_TRUE(On(Road(*traffic), chain[1]).empty());
  EXPECT_EQ(On(Road(*traffic), chain[2]).size(), onSecond);
  EXPECT_EQ(returned, static_cast<int>(onFirst));  // a returned car keeps its mover's piece
  ExpectPoolConsistent(*traffic, 16);

  // The end event turns the returning off again, so the cars on chain[2] stay where they are.
  traffic->HandleEventEndGame(game::GameplayController::EndGameType::LiveEnd);
  traffic->HandleEventTrackRemove(*chain[2]);
  EXPECT_EQ(On(Road(*traffic), chain[2]).size(), onSecond);
}

TEST_F(EnemyCarsManagerTest, TheNitroTakesEveryCarOffTheRoadAndThePiecesGiveThemBack) {
  game::Values::level.SetValue(2);
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  // Needed for the second half of the test, since removed pieces give back no cars before the run
  // has started.
  traffic->HandleEventStartGame();
  traffic->HandleTrackAdd(*chain[1]);
  traffic->HandleTrackAdd(*chain[2]);
  const int out = traffic->CarsInUse();

  // The nitro only switches the car objects off. They remain in the used list until their pieces
  // are removed, which is why no car is seen on the road while CarsInUse keeps its count.
  traffic->HandleEventPowerUpPicked(game::UpgradesController::UpgradeType::Nitro);
  EXPECT_TRUE(CarsOnRoad(*traffic).empty());
  for (const auto& entry : traffic->listEnemyVehiclesAll) EXPECT_FALSE(entry->GetGameObject().ActiveSelf());
  EXPECT_EQ(traffic->CarsInUse(), out);  // the lists stay as they were

  // The cars keep their pieces and come back with them, and nothing is lost.
  traffic->HandleEventTrackRemove(*chain[1]);
  traffic->HandleEventTrackRemove(*chain[2]);
  ExpectPoolConsistent(*traffic, 16);
  EXPECT_EQ(traffic->CarsInUse(), 0);
}

TEST_F(EnemyCarsManagerTest, ACarHeldByACrashStaysThroughEveryReturn) {
  game::Values::level.SetValue(2);
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  traffic->HandleEventStartGame();
  traffic->HandleTrackAdd(*chain[1]);
  EnemyCarControler* held = CarsOnRoad(*traffic).front();
  held->dontDestroy = true;

  // Three ways of returning a car are tried in turn while it is held: removing its piece, the
  // nitro, and a request through its collider. Each has to respect the hold by itself.
  traffic->HandleEventTrackRemove(*chain[1]);
  traffic->HandleEventPowerUpPicked(game::UpgradesController::UpgradeType::Nitro);
  traffic->DisableEnemy(held->mainCollider.Get());
  EXPECT_TRUE(held->isUsed);
  EXPECT_TRUE(held->GetGameObject().ActiveSelf());

  held->dontDestroy = false;
  traffic->DisableEnemy(held);
  EXPECT_FALSE(held->isUsed);
}

TEST_F(EnemyCarsManagerTest, TheMoverFormOfDisableEnemyFindsTheCarBesideIt) {
  game::Values::level.SetValue(2);
  EnemyCarsManager* traffic = MakePool(8, nullptr);
  traffic->HandleTrackAdd(*chain[1]);
  EnemyCarControler* car = CarsOnRoad(*traffic).front();
  traffic->DisableEnemy(car->TrackController());
  EXPECT_FALSE(car->isUsed);
  // The cast selects the mover overload. A plain nullptr would fit the collider and car overloads
  // just as well and would not compile.
  traffic->DisableEnemy(static_cast<game::PlayerTrackController*>(nullptr));  // nothing to return
  ExpectPoolConsistent(*traffic, 16);
}

TEST_F(EnemyCarsManagerTest, GetEnemyVehicleMovesARandomCarToTheUsedList) {
  EnemyCarsManager* traffic = MakePool(2, nullptr);
  engine::GameObject* car = traffic->GetEnemyVehicle();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(traffic->CarsInUse(), 1);
  // Two kinds with two copies make four cars, so one taken leaves three.
  EXPECT_EQ(traffic->listEnemysNotUsed.size(), 3u);
}

}  // namespace
