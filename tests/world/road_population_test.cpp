#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scenes/game_scenes.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/world/coin.hpp"
#include "src/world/coins_spawner.hpp"
#include "src/world/trigger_behind_car.hpp"
#include "world/world_fixture.hpp"

namespace {

using engine::Vector3;
using game::EnemyCarControler;
using game::EnemyCarsManager;
using world_testing::WorldFixture;

// A whole game scene with the road population: the road, the run, the bike, the traffic pool,
// the coins and, on its police pieces, the police car.
class RoadPopulationTest : public WorldFixture {
 protected:
  RoadPopulationTest() {
    content::RegisterTrackTemplates(Host());
    content::RegisterVehicleTemplates(Host());
    content::RegisterGameScenes(Host());
    // The police pieces of game scene 1's sceneries carry the police car.
    for (const auto& [scenery, length] : {std::pair{"City", 120.0f}, std::pair{"Suburb", 140.0f}}) {
      const std::string name = std::string(scenery) + "Police";
      Host().GetResources().RegisterTemplate("Track/" + std::string(scenery) + "/" + name, [name, length] {
        engine::GameObject* piece = content::BuildTrackPiece(name, {length, 0.0f});
        content::AttachPoliceCar(*piece->GetComponent<game::TrackElement>());
        return piece;
      });
    }
    Host().RegisterScene("WorldGame1", [] {
      content::BuildGameScene(1);
      if (!engine::FindObjectOfType<EnemyCarsManager>(true)) content::CreateTraffic();
      if (!engine::FindObjectOfType<game::CoinsSpawner>(true)) content::CreateCoins();
    });
  }

  // `coinPool`: coins of the spawner's pool when not 0. `traffic` false: the spawner places no
  // cars, so the test's own are the only ones on the road.
  void StartRun(int level, game::GameMode mode, int coinPool = 0, bool traffic = true) {
    game::Values::level.SetValue(level);
    game::LoadingSettings::numberLevel = level;
    game::LoadingSettings::gameMode = mode;
    game::LoadingSettings::acctualScene = game::SceneType::Game1;
    game::LoadingSettings::gameScene = game::SceneType::Game1;
    Host().Start("WorldGame1");
    if (coinPool > 0) game::CoinsSpawner::Instance()->coinsInstancesCount = coinPool;  // before it starts
    if (!traffic) Traffic().turnOnSpawner = false;
    Step();
    // The trigger that returns passed traffic rides behind the bike's body.
    game::PlayerVehicleController* bike = game::PlayerVehicleController::Instance();
    ASSERT_NE(bike, nullptr);
    if (!bike->GetGameObject().GetComponentInChildren<game::TriggerBehindCar>(true))
      content::AddTriggerBehindCar(*bike->MovingTransform());
  }
  static float Now() { return engine::Time::GameTime(); }
  void StepSeconds(float seconds) {
    const float end = Now() + seconds;
    while (Now() < end) Step();
  }
  static game::PlayerVehicleController& Bike() { return *game::PlayerVehicleController::Instance(); }
  static EnemyCarsManager& Traffic() { return *EnemyCarsManager::Instance(); }
  static int PoolSize() {
    int total = 0;
    for (const content::TrafficCarType& type : content::kTrafficCarTypes) total += type.copies;
    return total;
  }
  // A pooled car stopped `ahead` units in front of the bike, in its path.
  static EnemyCarControler* StopCarAhead(float ahead) {
    EnemyCarControler* car = Traffic().GetEnemyVehicleOfType(0);
    EXPECT_NE(car, nullptr);
    if (!car) return nullptr;
    car->GetGameObject().SetActive(true);
    car->Init(*Bike().currentElement.Get(), 2, Bike().progress, 0.0f, false, false);  // speed 0: the mover leaves it
    engine::Transform* body = Bike().MovingTransform();
    car->GetTransform().SetPosition(body->Position() + body->Forward() * ahead);
    car->GetTransform().SetRotation(body->Rotation());
    return car;
  }
};

TEST_F(RoadPopulationTest, OverALongRunEveryCarComesBackAndCoinsKeepComing) {
  game::LoadingSettings::freeRideTrafficFlow = 1.0f;  // the busiest free ride, and no lives to lose
  StartRun(8, game::GameMode::FreeRide, 30);  // a pool that missed coins would drain in seconds
  game::CoinsSpawner* coins = game::CoinsSpawner::Instance();
  ASSERT_NE(coins, nullptr);
  game::InputReceiver::Instance()->TouchDown();

  std::set<engine::ObjectId> laidBefore;
  int newPatternsLate = 0;
  int peakOut = 0;
  for (int second = 1; second <= 40; ++second) {
    StepSeconds(1.0f);
    SCOPED_TRACE(second);
    ExpectPoolConsistent(Traffic(), PoolSize());
    peakOut = std::max(peakOut, Traffic().CarsInUse());
    std::set<engine::ObjectId> laid;
    for (const auto& coin : coins->usedCoins) laid.insert(coin.Id());
    bool fresh = false;
    for (engine::ObjectId id : laid) fresh = fresh || !laidBefore.count(id);
    if (second > 30 && fresh) ++newPatternsLate;
    laidBefore = std::move(laid);
    EXPECT_EQ(coins->usedCoins.size() + coins->unusedCoins.size(), coins->allCoins.size());
  }
  EXPECT_GT(Traffic().totalCount, 3 * 20);  // traffic on piece after piece
  EXPECT_GT(peakOut, 0);
  EXPECT_GT(game::PlayerVehicleControler::Instance()->PassedVehicles() +
                game::PlayerVehicleControler::Instance()->CloseOvertakesTotal(),
            0);
  EXPECT_GT(newPatternsLate, 0);  // missed coins came back, so patterns are still laid
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "GetsegmentFromProgress"));
}

TEST_F(RoadPopulationTest, CloseOvertakesReachTheScore) {
  StartRun(3, game::GameMode::OneWay, 0, false);
  StepSeconds(4.0f);  // past the run's start event
  // A slow car ahead in the released bike's lane: the bike closes up and follows it.
  EnemyCarControler* car = Traffic().GetEnemyVehicleOfType(1);
  ASSERT_NE(car, nullptr);
  car->GetGameObject().SetActive(true);
  game::TrackElement* ahead = Bike().currentElement->Next();
  car->Init(*ahead, 2, 0.5f, 20.0f, false, false);
  StepSeconds(8.0f);
  EXPECT_NEAR(Bike().speed, 20.0f, 0.5f);
  // Pulling out from behind it passes it closely.
  const int before = game::PlayerVehicleControler::Instance()->CloseOvertakesTotal();
  game::InputReceiver::Instance()->TouchDown();
  StepSeconds(3.0f);
  EXPECT_GT(game::PlayerVehicleControler::Instance()->CloseOvertakesTotal(), before);
  EXPECT_EQ(game::CollisionService::Instance()->lastCollisionVehicle.Get(), nullptr);
}

TEST_F(RoadPopulationTest, RunningIntoATrafficCarCostsALifeAndTheHeldCarReturnsAtTheRestart) {
  StartRun(2, game::GameMode::TwoWay, 0, false);
  game::Conf::lives = 3;  // the first character has one life: the crash would end the run
  StepSeconds(4.0f);
  game::InputReceiver::Instance()->TouchDown();
  StepSeconds(1.0f);
  const int lives = game::Conf::lives;
  EnemyCarControler* car = StopCarAhead(12.0f);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(
      [&] {
        for (int frame = 0; frame < 120 && game::Conf::lives == lives; ++frame) Step();
        return game::Conf::lives == lives - 1;
      }());
  EXPECT_TRUE(Bike().isVehicleInactive);
  EXPECT_TRUE(car->dontDestroy);  // the crash holds the car
  StepSeconds(1.5f);              // the restart after 1 s
  EXPECT_FALSE(Bike().isVehicleInactive);
  EXPECT_FALSE(car->dontDestroy);
  EXPECT_FALSE(car->isUsed);
}

TEST_F(RoadPopulationTest, OnLevelFiveThePoliceWakesAndRunningIntoItCostsALife) {
  StartRun(5, game::GameMode::TwoWay, 0, false);
  StepSeconds(4.0f);
  game::Police* police = game::Police::instance.Get();
  ASSERT_NE(police, nullptr);
  EXPECT_TRUE(game::Police::present);

  game::InputReceiver::Instance()->TouchDown();
  StepSeconds(1.0f);
  const int lives = game::Conf::lives;
  engine::Transform* body = Bike().MovingTransform();
  police->GetTransform().SetParent(nullptr, true);
  police->GetTransform().SetPosition(body->Position() + body->Forward() * 15.0f);
  police->GetTransform().SetRotation(body->Rotation());
  bool lost = false;
  for (int frame = 0; frame < 180 && !lost; ++frame) {
    Step();
    lost = game::Conf::lives == lives - 1;
  }
  EXPECT_TRUE(lost);
  EXPECT_TRUE(police->VeryClose());
  EXPECT_EQ(game::CollisionService::Instance()->lastCollisionVehicle.Get(), nullptr);
}

TEST_F(RoadPopulationTest, OnLevelFourNoPoliceWakes) {
  StartRun(4, game::GameMode::TwoWay);
  StepSeconds(8.0f);
  EXPECT_EQ(game::Police::instance.Get(), nullptr);
  EXPECT_FALSE(game::Police::present);
}

}  // namespace
