#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/game_scenes.hpp"
#include "content/track/track_templates.hpp"
#include "content/vehicles/bike_templates.hpp"
#include "content/world/world_templates.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "src/foundation/util/layers.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/bike/player_cars_manager.hpp"
#include "src/run/collisions/collision_service.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/input/input_receiver.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/enemy_car_controler.hpp"
#include "src/world/enemy_cars_manager.hpp"
#include "src/world/police.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace run_testing {

// A live engine with the project's layer table and the road, bike and game-scene content
// registered. `StartRun` loads a game scene the way the play hand-off does.
class RunFixture : public testing_support::SceneFixture {
 protected:
  RunFixture() {
    testing_support::ResetGameStatics();
    game::Layers::ApplyProjectLayerTable(Host().GetLayers());
    content::RegisterTrackTemplates(Host());
    content::RegisterVehicleTemplates(Host());
    content::RegisterWorldTemplates(Host());
    content::RegisterGameScenes(Host(), content::RoadPopulation::None);
  }
  ~RunFixture() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // A stand-in traffic car: the car root with its mover (still, off the chain) and a kinematic
  // body carrying a trigger box on the layer "EnemyCar", 2 units wide, 2 high and 4 long.
  static game::EnemyCarControler* MakeCar(engine::Vector3 position, float carSpeed, int carLane = 2) {
    engine::GameObject* root = engine::GameObject::Create("TrafficCar");
    auto* mover = root->AddComponent<game::PlayerTrackController>();
    mover->lane = carLane;
    mover->targetLane = carLane;
    mover->speed = carSpeed;
    engine::GameObject* body = engine::GameObject::Create("CarBody", &root->GetTransform());
    body->SetLayer(game::Layers::EnemyCarLayer());
    auto* rigidbody = body->AddComponent<engine::Rigidbody>();
    rigidbody->isKinematic = true;
    rigidbody->useGravity = false;
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2.0f, 2.0f, 4.0f};
    box->center = {0.0f, 1.0f, 0.0f};
    auto* car = root->AddComponent<game::EnemyCarControler>();
    car->mainCollider = box;
    car->isUsed = true;
    root->GetTransform().SetPosition(position);
    return car;
  }
  // A point `distance` units ahead of the bike's body along its heading, on the road.
  static engine::Vector3 AheadOfBike(float distance) {
    engine::Transform* body = Bike().MovingTransform();
    return body->Position() + body->Forward() * distance;
  }

  void StartRun(int level = 1, game::GameMode mode = game::GameMode::OneWay, int scene = 1) {
    game::Values::level.SetValue(level);
    game::LoadingSettings::numberLevel = level;
    game::LoadingSettings::gameMode = mode;
    game::LoadingSettings::acctualScene = static_cast<game::SceneType>(scene);
    Host().Start("Game" + std::to_string(scene));
  }

  static game::PlayerVehicleController& Bike() { return *game::PlayerVehicleController::Instance(); }
  static game::PlayerVehicleControler& Score() { return *game::PlayerVehicleControler::Instance(); }
  static game::GameplayController& Run() { return *game::GameplayController::Instance(); }
  static game::CollisionService& Collisions() { return *game::CollisionService::Instance(); }
  static game::PowerUpsManagerNew& PowerUps() { return *game::PowerUpsManagerNew::Instance(); }
  static game::GameplayState& State() { return *game::GameplayState::Instance(); }
  static float Now() { return engine::Time::GameTime(); }

  static void Hold() { game::InputReceiver::Instance()->TouchDown(); }
  static void Release() { game::InputReceiver::Instance()->TouchUp(); }

  // Steps frames until `done` holds or `seconds` of game time have passed; true when it held.
  template <typename Done>
  bool StepUntil(Done done, float seconds) {
    const float end = Now() + seconds;
    while (!done()) {
      if (Now() >= end) return false;
      Step();
    }
    return true;
  }
  // Steps frames until `seconds` of game time have passed (at most that many seconds of frames
  // at a tenth of the normal speed, so a stopped clock cannot hang a test).
  void StepSeconds(float seconds) {
    const float end = Now() + seconds;
    for (int frames = static_cast<int>(seconds * 600.0f) + 10; frames > 0 && Now() + 1e-4f < end; --frames) Step();
  }
};

}  // namespace run_testing
