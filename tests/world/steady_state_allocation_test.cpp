#include <gtest/gtest.h>

#include <vector>

#include "src/economy/coins_manager.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/world/coin.hpp"
#include "src/world/coins_spawner.hpp"
#include "world/world_fixture.hpp"

#include "support/allocation_counter.hpp"

namespace {

using world_testing::WorldFixture;

class SteadyStateAllocation : public WorldFixture {
 protected:
  template <typename Work>
  static long Count(Work work) {
    return testing_support::CountAllocations(work);
  }
};

// Once every car and coin has been out once, driving, the speed exchange, the police chase and
// its slowdown, placing and returning traffic, laying coins, the magnet and picking allocate
// nothing.
TEST_F(SteadyStateAllocation, TrafficPoliceAndCoinsAllocateNothingOnceWarm) {
  MakeIdleStreaming();
  std::vector<game::TrackElement*> chain = MakeChain(12);
  game::Values::level.SetValue(5);
  game::PlayerVehicleController* player = MakeStillPlayerWithBody(chain[0]);
  game::EnemyCarsManager* traffic = MakeTraffic({CarPath(0), CarPath(1)}, 8);
  engine::GameObject* economy = engine::GameObject::Create("Economy");
  economy->AddComponent<game::CoinsManager>();
  economy->AddComponent<game::PluginsBinding>();
  engine::GameObject::Create("SoundController")->AddComponent<game::SoundController>();

  engine::GameObject* spawnerObject = engine::GameObject::Create("CoinsSpawner");
  spawnerObject->SetActive(false);
  auto* coins = spawnerObject->AddComponent<game::CoinsSpawner>();
  coins->coinsTypes.push_back(content::kCoinPath);
  coins->coinsInstancesCount = 30;
  spawnerObject->SetActive(true);
  Step();
  coins->HandleEventStartGame();
  coins->EnableCoinsMagnet();
  traffic->HandleEventStartGame();

  engine::GameObject* policePiece = content::BuildTrackPiece("CityPolice", {kPieceLength, 0.0f});
  policePiece->GetTransform().SetPosition({0.0f, 0.0f, 300.0f});
  auto* piece = policePiece->GetComponent<game::TrackElement>();
  content::AttachPoliceCar(*piece);
  piece->police = true;
  game::SetActiveWithChildren(*policePiece, false);
  game::SetActiveWithChildren(*policePiece, true);
  ASSERT_NE(game::Police::instance.Get(), nullptr);

  // Rounds of placing and returning until every car and coin has been out once.
  const auto round = [&] {
    for (game::TrackElement* each : chain) {
      each->enemiesSpawned = false;
      traffic->HandleEventTrackRemove(*each);
      coins->HandleEventTrackRemove(*each);
    }
    for (std::size_t k = 4; k < 10; ++k) {
      traffic->HandleTrackAdd(*chain[k]);
      coins->NewSpawnCoins(chain[k]);
    }
    // The player drives through: the magnet pulls the coins in and they are picked.
    for (float z = 380.0f; z < 1000.0f; z += 5.0f) {
      player->GetTransform().SetPosition({0.0f, 0.0f, z});
      Step(1, engine::Time::FixedDeltaTime());
    }
  };
  player->currentElement = nullptr;  // no spawn place: everything goes on the added pieces
  for (int warm = 0; warm < 6; ++warm) round();
  const int wallet = game::CoinsManager::Instance()->coinsAmount;
  EXPECT_EQ(Count(round), 0);
  EXPECT_GT(game::CoinsManager::Instance()->coinsAmount, wallet);  // coins were picked meanwhile

  player->GetTransform().SetPosition({0.0f, 0.0f, 250.0f});
  Step(60);
  const long frames = Count([&] {
    for (int frame = 0; frame < 200; ++frame) {
      player->GetTransform().SetPosition({0.0f, 0.0f, 250.0f + static_cast<float>(frame) * 0.5f});
      Step();
    }
  });
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(game::Police::instance->Started());
  EXPECT_FALSE(CarsOnRoad(*traffic).empty());
}

}  // namespace
