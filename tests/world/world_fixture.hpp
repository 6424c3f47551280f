#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/track/track_piece_builder.hpp"
#include "content/world/coin_templates.hpp"
#include "content/world/police_templates.hpp"
#include "content/world/traffic_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/run/track/object_tree.hpp"
#include "src/run/track/track_element.hpp"
#include "src/run/track/track_manager.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/police.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace world_testing {

// A live engine with the project's layers and the road population's templates, plus builders
// for the smallest scenes: a straight chain of pieces, a still stand-in for the player (a
// disabled driving controller whose piece the test sets), and the traffic pool.
class WorldFixture : public testing_support::SceneFixture {
 protected:
  static constexpr float kPieceLength = 100.0f;

  WorldFixture() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    content::RegisterWorldTemplates(Host());
  }
  ~WorldFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // A streaming component without sceneries: movers find it and it lays nothing.
  static game::TrackManager* MakeIdleStreaming() {
    return engine::GameObject::Create("Track")->AddComponent<game::TrackManager>();
  }

  // `count` straight pieces linked one after the other along +z, world points built.
  static std::vector<game::TrackElement*> MakeChain(int count) {
    std::vector<game::TrackElement*> chain;
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object = content::BuildTrackPiece("Piece" + std::to_string(i), {kPieceLength, 0.0f});
      object->GetTransform().SetPosition({0.0f, 0.0f, kPieceLength * static_cast<float>(i)});
      auto* piece = object->GetComponent<game::TrackElement>();
      if (!chain.empty()) {
        chain.back()->SetNext(piece);
        piece->SetPrevious(chain.back());
      }
      piece->CalculateWorldPoints();
      chain.push_back(piece);
    }
    return chain;
  }

  // The player's driving controller, switched off (no driving), standing on `piece`.
  static game::PlayerVehicleController* MakeStillPlayer(game::TrackElement* piece) {
    engine::GameObject* object = engine::GameObject::Create("Player");
    object->SetActive(false);
    auto* player = object->AddComponent<game::PlayerVehicleController>();
    player->SetEnabled(false);
    player->currentElement = piece;
    object->SetActive(true);
    return player;
  }

  // The same with the run score beside it (switched off too) and a body collider on the layer
  // "Car" (a trigger box one wide, 1.6 high and 2.2 long), as the bike template has.
  static game::PlayerVehicleController* MakeStillPlayerWithBody(game::TrackElement* piece) {
    game::PlayerVehicleController* player = MakeStillPlayer(piece);
    engine::GameObject& root = player->GetGameObject();
    engine::GameObject* body = engine::GameObject::Create("Body", &root.GetTransform());
    body->SetLayer(game::Layers::CarLayer());
    auto* rigidbody = body->AddComponent<engine::Rigidbody>();
    rigidbody->isKinematic = true;
    rigidbody->useGravity = false;
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.0f, 1.6f, 2.2f};
    box->center = {0.0f, 0.8f, 0.0f};
    auto* score = root.AddComponent<game::PlayerVehicleControler>();
    score->SetEnabled(false);
    score->mainCollider = box;
    return player;
  }

  // A traffic pool of the given car kinds, each with `copies` cars, created now.
  static game::EnemyCarsManager* MakeTraffic(const std::vector<std::string>& paths, int copies) {
    engine::GameObject* object = engine::GameObject::Create("EnemyCarsManager");
    object->SetActive(false);
    auto* traffic = object->AddComponent<game::EnemyCarsManager>();
    for (const std::string& path : paths) {
      traffic->prefsEnemyCars.push_back(path);
      traffic->enemysInstancesCount.push_back(copies);
    }
    object->SetActive(true);
    return traffic;
  }

  static std::string CarPath(int kind) { return content::TrafficCarPath(content::kTrafficCarTypes[kind]); }

  // Cars of the pool now on the road.
  static std::vector<game::EnemyCarControler*> CarsOnRoad(const game::EnemyCarsManager& traffic) {
    std::vector<game::EnemyCarControler*> cars;
    for (const auto& entry : traffic.listEnemyVehiclesAll)
      if (game::EnemyCarControler* car = entry.Get(); car && car->isUsed) cars.push_back(car);
    return cars;
  }

  // Every car of the pool is in exactly one of "on the road and handed out" or "off the road and
  // available", and the pool has its full size.
  static void ExpectPoolConsistent(const game::EnemyCarsManager& traffic, int poolSize) {
    ASSERT_EQ(traffic.PoolSize(), poolSize);
    int available = 0;
    for (const auto& list : traffic.enemiesAvailableOfType) available += static_cast<int>(list.size());
    int onRoad = 0;
    for (const auto& entry : traffic.listEnemyVehiclesAll) {
      const game::EnemyCarControler* car = entry.Get();
      ASSERT_NE(car, nullptr);
      const engine::ObjectId id = car->Id();
      bool listed = false;
      for (const auto& list : traffic.enemiesAvailableOfType)
        for (const auto& item : list) listed = listed || item.Id() == id;
      if (car->isUsed) {
        ++onRoad;
        EXPECT_FALSE(listed) << car->GetGameObject().Name() << " is on the road and available";
        EXPECT_TRUE(car->GetGameObject().ActiveSelf());
      } else {
        EXPECT_TRUE(listed) << car->GetGameObject().Name() << " is off the road and not available";
        EXPECT_FALSE(car->GetGameObject().ActiveSelf());
      }
    }
    EXPECT_EQ(onRoad + available, poolSize);
    EXPECT_EQ(traffic.CarsInUse(), onRoad);
  }
};

}  // namespace world_testing
