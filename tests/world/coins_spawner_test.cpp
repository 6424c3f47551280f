#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/world/coin.hpp"
#include "src/world/coins_spawner.hpp"
#include "world/world_fixture.hpp"

namespace {

using game::Coin;
using game::CoinsSpawner;
using game::TrackElement;
using engine::Vector3;
using world_testing::WorldFixture;

class CoinsSpawnerTest : public WorldFixture {
 protected:
  CoinsSpawnerTest() {
    MakeIdleStreaming();
    chain = MakeChain(4);
    engine::GameObject* economy = engine::GameObject::Create("Economy");
    wallet = economy->AddComponent<game::CoinsManager>();
    bridge = economy->AddComponent<game::PluginsBinding>();
    sound = engine::GameObject::Create("SoundController")->AddComponent<game::SoundController>();
    player = MakeStillPlayerWithBody(chain[0]);
    player->GetTransform().SetPosition({0.0f, 0.0f, -500.0f});  // away from the road
  }

  CoinsSpawner* MakeSpawner(int coins) {
    engine::GameObject* object = engine::GameObject::Create("CoinsSpawner");
    object->SetActive(false);
    auto* made = object->AddComponent<CoinsSpawner>();
    made->coinsTypes.push_back(content::kCoinPath);
    made->coinsInstancesCount = coins;
    object->SetActive(true);
    Step();  // the spawner starts: pool, lanes and weights
    made->HandleEventStartGame();
    return made;
  }

  static std::vector<Coin*> Laid(const CoinsSpawner& spawner) {
    std::vector<Coin*> coins;
    for (const auto& entry : spawner.usedCoins) coins.push_back(entry.Get());
    return coins;
  }
  static void ReturnAll(CoinsSpawner& spawner) {
    while (!spawner.usedCoins.empty()) spawner.DisableCoin(*spawner.usedCoins.back().Get());
  }
  // Puts the player's body collider onto `at` and runs one physics step.
  void DriveOnto(Vector3 at) {
    player->GetTransform().SetPosition(at - Vector3{0.0f, 0.0f, 0.0f});
    Step(1, engine::Time::FixedDeltaTime());
  }
  static int Lane(const Coin& coin) {
    // Lane a lies at (2a + 1) / 10 of the 28.75 units of road from its left edge.
    return engine::Mathf::RoundToInt((coin.GetTransform().Position().x / content::kRoadWidth + 0.5f) * 5.0f - 0.5f);
  }

  std::vector<TrackElement*> chain;
  game::CoinsManager* wallet = nullptr;
  game::PluginsBinding* bridge = nullptr;
  game::SoundController* sound = nullptr;
  game::PlayerVehicleController* player = nullptr;
};

TEST_F(CoinsSpawnerTest, PatternSizesFollowTheTrafficLanes) {
  struct Row {
    int lanes;
    std::array<int, 6> weights;
  };
  const Row rows[] = {{2, {3, 2, 5, 4, 10, 10}}, {3, {3, 3, 5, 6, 10, 15}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lanes);
    game::Conf::numberLanes = row.lanes;
    CoinsSpawner* spawner = MakeSpawner(1);
    EXPECT_EQ(spawner->patternsWeight, row.weights);
    for (int pattern = 0; pattern < CoinsSpawner::kPatternCount; ++pattern) {
      const std::array<int, 4> info = spawner->GetPatternInfo(pattern);
      EXPECT_EQ(info[0] * info[1] * info[3], row.weights[static_cast<std::size_t>(pattern)]) << pattern;
    }
    EXPECT_EQ(spawner->GetPatternInfo(6), (std::array<int, 4>{0, 0, 1, 1}));
    engine::DestroyImmediate(&spawner->GetGameObject());
  }
}

TEST_F(CoinsSpawnerTest, ThePoolIsMadeHiddenUnderItsParentWithNumberedNames) {
  CoinsSpawner* spawner = MakeSpawner(4);
  EXPECT_TRUE(log.Contains("[InitCoinsInstances]"));
  ASSERT_EQ(spawner->allCoins.size(), 4u);
  EXPECT_EQ(spawner->unusedCoins.size(), 4u);
  EXPECT_EQ(spawner->allCoins[2]->GetGameObject().Name(), "Coin_2");
  for (const auto& coin : spawner->allCoins) {
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_FALSE(coin->IsActive());
  }
  EXPECT_EQ(spawner->coinsInstancesParent->Name(), "CoinsInstances");
  EXPECT_EQ(spawner->coinsFxParent->Name(), "CoinsFxParent");
}

TEST_F(CoinsSpawnerTest, NothingIsLaidBeforeTheStartOrWithoutAPlace) {
  CoinsSpawner* spawner = MakeSpawner(20);
  spawner->allowSpawnCoins = false;
  spawner->NewSpawnCoins(chain[1]);
  EXPECT_EQ(spawner->CoinsInUse(), 0);
  spawner->allowSpawnCoins = true;
  spawner->NewSpawnCoins(nullptr);
  EXPECT_EQ(spawner->CoinsInUse(), 0);
  spawner->emptySegmentsFromTheBeginning = 1;
  spawner->NewSpawnCoins(chain[1]);
  EXPECT_EQ(spawner->CoinsInUse(), 0);
  EXPECT_EQ(spawner->emptySegmentsFromTheBeginning, 0);
  spawner->NewSpawnCoins(chain[1]);
  EXPECT_GT(spawner->CoinsInUse(), 0);
}

TEST_F(CoinsSpawnerTest, RowThreeLiesAlongOneLaneAtThirdsOfItsFirstSegment) {
  CoinsSpawner* spawner = MakeSpawner(20);
  spawner->patternsCount = 1;  // draws Row3 only
  spawner->NewSpawnCoins(chain[1]);
  std::vector<Coin*> coins = Laid(*spawner);
  ASSERT_EQ(coins.size(), 3u);
  const game::TrackLane& lane = chain[1]->trackLane[static_cast<std::size_t>(Lane(*coins[0]))];
  const Vector3 p0 = lane.worldPoints[0];
  const Vector3 step = (lane.worldPoints[1] - p0) / 3.0f;
  for (int j = 0; j < 3; ++j) {
    const Vector3 at = coins[static_cast<std::size_t>(j)]->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(at, p0 + step * static_cast<float>(j)), 0.0f, 1e-3f) << j;
    EXPECT_TRUE(coins[static_cast<std::size_t>(j)]->IsActive());
    EXPECT_EQ(coins[static_cast<std::size_t>(j)]->laidOn.Get(), chain[1]);
  }
}

TEST_F(CoinsSpawnerTest, SlantsRunAcrossTheTrafficLanesMirroredByTheFlip) {
  CoinsSpawner* spawner = MakeSpawner(20);
  spawner->patternsCount = 2;  // Row3 or Slant
  std::set<int> laneZeroAt;  // share of the first segment, in thirds... halves here (L = 2)
  for (int attempt = 0; attempt < 40 && laneZeroAt.size() < 2; ++attempt) {
    spawner->NewSpawnCoins(chain[1]);
    std::vector<Coin*> coins = Laid(*spawner);
    if (coins.size() == 2) {
      ASSERT_EQ(Lane(*coins[0]), 0);
      ASSERT_EQ(Lane(*coins[1]), 1);
      const float z0 = coins[0]->GetTransform().Position().z - 100.0f;
      const float z1 = coins[1]->GetTransform().Position().z - 100.0f;
      const float half = 50.0f / 2.0f;
      EXPECT_NEAR(z0 + z1, half, 1e-3f);  // one lane at 0, the other at 1/2 of the segment
      laneZeroAt.insert(engine::Mathf::RoundToInt(z0 / half));
    }
    ReturnAll(*spawner);
  }
  EXPECT_EQ(laneZeroAt, (std::set<int>{0, 1}));
}

TEST_F(CoinsSpawnerTest, TheJetStartLaysOnlyPairsAndBlocks) {
  CoinsSpawner* spawner = MakeSpawner(40);
  spawner->maxCoinsLevel = true;
  std::set<int> sizes;
  for (int attempt = 0; attempt < 30; ++attempt) {
    spawner->NewSpawnCoins(chain[1]);
    sizes.insert(spawner->CoinsInUse());
    ReturnAll(*spawner);
  }
  for (int size : sizes) EXPECT_TRUE(size == 4 || size == 10) << size;
  EXPECT_EQ(sizes.size(), 2u);

  // Pairs slant: two coins 7 apart along the piece at each spot.
  spawner->patternsCount = 4;
  spawner->NewSpawnCoins(chain[1]);
  std::vector<Coin*> coins = Laid(*spawner);
  ASSERT_EQ(coins.size(), 4u);
  EXPECT_NEAR(coins[0]->GetTransform().Position().z - coins[1]->GetTransform().Position().z, -7.0f, 1e-3f);
  EXPECT_EQ(Lane(*coins[0]), Lane(*coins[1]));
}

TEST_F(CoinsSpawnerTest, APatternLargerThanThePoolIsSkippedUntilCoinsComeBack) {
  CoinsSpawner* spawner = MakeSpawner(4);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  EXPECT_EQ(spawner->CoinsInUse(), 3);
  spawner->NewSpawnCoins(chain[2]);  // one coin left for three
  EXPECT_EQ(spawner->CoinsInUse(), 3);
  spawner->DisableCoin(*spawner->usedCoins.front().Get());
  spawner->DisableCoin(*spawner->usedCoins.front().Get());
  spawner->NewSpawnCoins(chain[2]);
  EXPECT_EQ(spawner->CoinsInUse(), 4);
  EXPECT_TRUE(spawner->unusedCoins.empty());
}

TEST_F(CoinsSpawnerTest, ReturningACoinTwiceKeepsOnePoolEntry) {
  CoinsSpawner* spawner = MakeSpawner(3);
  Coin* coin = spawner->unusedCoins.front().Get();
  spawner->DisableCoin(*coin);
  EXPECT_EQ(spawner->unusedCoins.size(), 3u);
}

// A picked coin credits its amount times the bridge's multiplier: 4 in Game4, 2 elsewhere, twice
// that after the double-rewards video.
TEST_F(CoinsSpawnerTest, APickedPatternCreditsTheWalletWithTheScenesMultiplier) {
  struct Row {
    game::SceneType scene;
    bool doubled;
    int perCoin;
  };
  const Row rows[] = {{game::SceneType::Game2, false, 2}, {game::SceneType::Game4, false, 4}, {game::SceneType::Game4, true, 8}};
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.scene) * 10 + row.doubled);
    game::LoadingSettings::acctualScene = row.scene;
    bridge->doubleYourCoinsForVideoAd = row.doubled;
    const int before = wallet->coinsAmount;
    const int beforeRun = wallet->coinsAmountInGame;
    const int sounds = sound->PlayedCount(game::SoundController::SoundType::TakeAmmo);
    spawner->NewSpawnCoins(chain[1]);
    std::vector<Coin*> coins = Laid(*spawner);
    ASSERT_EQ(coins.size(), 3u);
    for (Coin* coin : coins) DriveOnto(coin->GetTransform().Position());
    EXPECT_EQ(wallet->coinsAmount - before, 3 * row.perCoin);
    EXPECT_EQ(wallet->coinsAmountInGame - beforeRun, 3 * row.perCoin);
    EXPECT_EQ(spawner->CoinsInUse(), 0);
    EXPECT_EQ(spawner->unusedCoins.size(), 10u);
    EXPECT_EQ(sound->PlayedCount(game::SoundController::SoundType::TakeAmmo) - sounds, 3);
    for (Coin* coin : coins) EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    player->GetTransform().SetPosition({0.0f, 0.0f, -500.0f});
    Step(1, engine::Time::FixedDeltaTime());
  }
  // Each coin shows its own pick effect two units above where it lay, and the effect goes out.
  int shown = 0;
  for (const engine::Transform* effect : spawner->coinsFxParent->GetTransform().Children())
    shown += effect->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_GE(shown, 3);
  Step(90);
  for (const engine::Transform* effect : spawner->coinsFxParent->GetTransform().Children())
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
}

TEST_F(CoinsSpawnerTest, NoPickWhileTheBikeIsCrashedOrByTheTriggerBehindIt) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  Coin* coin = Laid(*spawner).front();

  player->isVehicleInactive = true;
  DriveOnto(coin->GetTransform().Position());
  EXPECT_TRUE(coin->IsActive());
  EXPECT_EQ(wallet->coinsAmount, 0);

  // Back on its wheels while still touching the coin: only a new entry picks a lying coin.
  player->isVehicleInactive = false;
  Step(3, engine::Time::FixedDeltaTime());
  EXPECT_TRUE(coin->IsActive());
  EXPECT_EQ(wallet->coinsAmount, 0);

  // Under the magnet, a coin the car is touching is picked once the bike is back.
  player->isVehicleInactive = true;
  spawner->EnableCoinsMagnet();
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_TRUE(coin->IsActive());
  player->isVehicleInactive = false;
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_FALSE(coin->IsActive());
  EXPECT_EQ(wallet->coinsAmount, 2);
  spawner->DisableCoinsMagnet();

  // A second pick of the same coin credits nothing.
  coin->CoinPicked();
  EXPECT_EQ(wallet->coinsAmount, 2);

  // The trigger behind the player is on the player's layer but never picks.
  player->GetTransform().SetPosition({0.0f, 0.0f, -500.0f});
  Coin* other = Laid(*spawner).front();
  content::AddTriggerBehindCar(player->GetTransform());
  player->GetTransform().SetPosition(other->GetTransform().Position() + Vector3{0.0f, 0.0f, content::kTriggerBehindCarDistance});
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_TRUE(other->IsActive());
}

TEST_F(CoinsSpawnerTest, MissedCoinsGoBackToThePoolWithTheirPiece) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  spawner->NewSpawnCoins(chain[2]);
  ASSERT_EQ(spawner->CoinsInUse(), 6);

  // The streaming recycles a piece by switching it off.
  game::SetActiveWithChildren(chain[1]->GetGameObject(), false);
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(spawner->CoinsInUse(), 3);
  EXPECT_EQ(spawner->unusedCoins.size(), 7u);

  // A piece taken for placement again takes its coins off the road too.
  spawner->HandleEventTrackRemove(*chain[2]);
  EXPECT_EQ(spawner->CoinsInUse(), 0);
  EXPECT_EQ(spawner->unusedCoins.size(), 10u);
}

// A coin asks its piece whether it is switched on before asking the piece's object: the piece's
// own switch must never claim an active object that is not.
TEST_F(CoinsSpawnerTest, APieceSwitchedOnlyInItselfOrThroughItsParentKeepsOrMissesItsCoins) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  spawner->NewSpawnCoins(chain[2]);
  ASSERT_EQ(spawner->CoinsInUse(), 6);
  EXPECT_TRUE(chain[1]->SwitchedOn());

  // Only the piece's component is switched off: its object stays active and so do the coins.
  chain[1]->SetEnabled(false);
  EXPECT_FALSE(chain[1]->SwitchedOn());
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(spawner->CoinsInUse(), 6);
  chain[1]->SetEnabled(true);
  EXPECT_TRUE(chain[1]->SwitchedOn());

  // A parent switched off takes the piece's object out of the hierarchy: its coins are missed.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  chain[2]->GetTransform().SetParent(&holder->GetTransform(), true);
  holder->SetActive(false);
  EXPECT_FALSE(chain[2]->SwitchedOn());
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(spawner->CoinsInUse(), 3);
  holder->SetActive(true);
  EXPECT_TRUE(chain[2]->SwitchedOn());
}

TEST_F(CoinsSpawnerTest, CoinsOutlivingTheirSpawnerStayWhereTheyLie) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  std::vector<engine::Ref<Coin>> laid;
  for (Coin* coin : Laid(*spawner)) laid.emplace_back(coin);
  ASSERT_EQ(laid.size(), 3u);
  // The coins leave the spawner's tree, then the spawner goes: nobody takes them back to a pool.
  for (const auto& coin : laid) coin->GetTransform().SetParent(nullptr, true);
  engine::Destroy(spawner);
  Step(1, engine::Time::FixedDeltaTime());
  game::SetActiveWithChildren(chain[1]->GetGameObject(), false);
  Step(1, engine::Time::FixedDeltaTime());
  for (const auto& coin : laid) {
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->IsActive());
  }
}

TEST_F(CoinsSpawnerTest, UnderTheMagnetACoinFliesOntoTheCarInTwoSteps) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  Coin* coin = Laid(*spawner).front();
  const Vector3 start = coin->GetTransform().Position();
  player->GetTransform().SetPosition(start + Vector3{0.0f, 0.0f, -20.0f});  // within 25
  spawner->HandleEventPowerUpPicked(game::UpgradesController::UpgradeType::CoinMagnet);
  for (const auto& each : spawner->allCoins) EXPECT_TRUE(each->isMagnet);

  const float dt = engine::Time::FixedDeltaTime();
  Step(1, dt);
  EXPECT_TRUE(coin->goToPlayerCar);
  const Vector3 c = game::PlayerVehicleControler::Instance()->mainCollider->Bounds().center;
  Step(1, dt);
  EXPECT_NEAR(Vector3::Distance(coin->GetTransform().Position(), (start + c) * 0.5f), 0.0f, 1e-3f);
  Step(2, dt);  // on the car, and picked
  EXPECT_FALSE(coin->IsActive());
  EXPECT_EQ(wallet->coinsAmount, 2);

  spawner->HandleeventPowerUpFinished(game::UpgradesController::UpgradeType::CoinMagnet);
  for (const auto& each : spawner->allCoins) EXPECT_FALSE(each->isMagnet);
}

TEST_F(CoinsSpawnerTest, RestingCoinsWakeForTheMagnetAndAFlightOutlastsIt) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  const std::vector<Coin*> coins = Laid(*spawner);
  ASSERT_GE(coins.size(), 2u);
  Coin* coin = coins.back();  // stepped after others, which take the bike's centre first
  const float dt = engine::Time::FixedDeltaTime();
  const Vector3 start = coin->GetTransform().Position();
  Step(20, dt);  // lying still, far from the bike
  EXPECT_EQ(coin->GetTransform().Position(), start);

  // The bike comes within reach while the coins rest; the magnet wakes them on the next step.
  player->GetTransform().SetPosition(start + Vector3{0.0f, 0.0f, -20.0f});
  Step(3, dt);
  EXPECT_FALSE(coin->goToPlayerCar);
  spawner->EnableCoinsMagnet();
  Step(1, dt);
  ASSERT_TRUE(coin->goToPlayerCar);

  // The magnet ends mid-flight: the coin still lands on the bike's centre of each step.
  spawner->DisableCoinsMagnet();
  ASSERT_FALSE(coin->isMagnet);
  const Vector3 c = game::PlayerVehicleControler::Instance()->mainCollider->Bounds().center;
  Step(1, dt);
  EXPECT_NEAR(Vector3::Distance(coin->GetTransform().Position(), (start + c) * 0.5f), 0.0f, 1e-3f);
  Step(2, dt);
  EXPECT_FALSE(coin->IsActive());
}

TEST_F(CoinsSpawnerTest, AFlyingCoinStopsWhileTheBikeIsCrashedAndIsPickedAfterwards) {
  CoinsSpawner* spawner = MakeSpawner(10);
  spawner->patternsCount = 1;
  spawner->NewSpawnCoins(chain[1]);
  Coin* coin = Laid(*spawner).front();
  player->GetTransform().SetPosition(coin->GetTransform().Position() + Vector3{0.0f, 0.0f, -20.0f});
  spawner->EnableCoinsMagnet();
  const float dt = engine::Time::FixedDeltaTime();
  Step(2, dt);  // flying, half way
  ASSERT_TRUE(coin->goToPlayerCar);

  player->isVehicleInactive = true;  // the crash
  const Vector3 stopped = coin->GetTransform().Position();
  Step(30, dt);
  EXPECT_FALSE(coin->goToPlayerCar);
  EXPECT_EQ(coin->GetTransform().Position(), stopped);
  EXPECT_TRUE(coin->IsActive());

  player->isVehicleInactive = false;  // the restart: the magnet pulls it in again
  Step(5, dt);
  EXPECT_FALSE(coin->IsActive());
  EXPECT_EQ(wallet->coinsAmount, 2);
}

}  // namespace
