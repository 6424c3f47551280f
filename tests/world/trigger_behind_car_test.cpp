/*
 * Checks the trigger that trails the player and clears what it touches: traffic cars return to
 * their pool and pickups are destroyed, while a held car stays, as does traffic after the run has
 * ended. The fixture builds a road of four pieces, a still player with the trigger attached and a
 * pool of four cars. A typical test places an object, moves the player so that the trigger lands
 * on it, and runs fixed steps until the contact has been handled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/run/powerups/power_up.hpp"
#include "src/world/trigger_behind_car.hpp"
#include "world/world_fixture.hpp"

namespace {

using engine::Vector3;
using game::EnemyCarControler;
using game::TrackElement;
using game::TriggerBehindCar;
using world_testing::WorldFixture;

class TriggerBehindCarTest : public WorldFixture {
 protected:
  TriggerBehindCarTest() {
    // Streaming comes first because movers look it up, and the chain comes before the player, who
    // stands on its first piece.
    MakeIdleStreaming();
    chain = MakeChain(4);
    player = MakeStillPlayerWithBody(chain[0]);
    trigger = content::AddTriggerBehindCar(player->GetTransform())->GetComponent<TriggerBehindCar>();
    traffic = MakeTraffic({CarPath(0)}, 4);
    Step();
  }
  // Takes a car of kind 0 from the pool and puts it in lane 2. The progress is a fraction of the
  // piece: 0.5 on chain[1], which starts at z 100, gives z 150.
  EnemyCarControler* Place(TrackElement* piece, float progress) {
    EnemyCarControler* car = traffic->GetEnemyVehicleOfType(0);
    car->GetGameObject().SetActive(true);
    car->Init(*piece, 2, progress, 1.0f, false, false);
    return car;
  }
  // The trigger (20 units behind the player) over the point `z` of the road.
  void TriggerAt(float z) { player->GetTransform().SetPosition({0.0f, 0.0f, z + content::kTriggerBehindCarDistance}); }
  // Each frame lasts exactly one fixed interval, so the count is in physics steps.
  static void StepFixed(int steps) {
    for (int i = 0; i < steps; ++i) engine::Engine::Current().Step(engine::Time::FixedDeltaTime());
  }

  std::vector<TrackElement*> chain;
  game::PlayerVehicleController* player = nullptr;
  TriggerBehindCar* trigger = nullptr;
  game::EnemyCarsManager* traffic = nullptr;
};

TEST_F(TriggerBehindCarTest, TrafficPassingBehindThePlayerGoesBackToThePool) {
  EnemyCarControler* car = Place(chain[1], 0.5f);  // z 150, lane 2
  // One step with the trigger elsewhere, so the car is in place before the trigger reaches it.
  StepFixed(1);
  TriggerAt(150.0f);
  StepFixed(2);
  EXPECT_FALSE(car->isUsed);
  ExpectPoolConsistent(*traffic, 4);

  // A car held by a crash stays, however long it sits inside.
  EnemyCarControler* held = Place(chain[2], 0.5f);
  held->dontDestroy = true;
  StepFixed(1);
  TriggerAt(250.0f);
  StepFixed(5);
  EXPECT_TRUE(held->isUsed);
}

TEST_F(TriggerBehindCarTest, AfterTheRunsEndItLetsTrafficBe) {
  auto* hub = engine::GameObject::Create("Gameplay")->AddComponent<game::GameplayController>();  // logs: no bike loader
  // The fixture's trigger was made before the hub existed. Its replacement is made with the hub in
  // place and so hears the end of the run.
  engine::DestroyImmediate(&trigger->GetGameObject());
  trigger = content::AddTriggerBehindCar(player->GetTransform())->GetComponent<TriggerBehindCar>();
  hub->eventEndGame.Raise(game::GameplayController::EndGameType::LiveEnd);
  EXPECT_TRUE(trigger->dontDoAction);
  EnemyCarControler* car = Place(chain[1], 0.5f);
  StepFixed(1);
  TriggerAt(150.0f);
  StepFixed(3);
  EXPECT_TRUE(car->isUsed);
}

TEST_F(TriggerBehindCarTest, AtLevelCompletionItMovesAHundredUnitsBack) {
  game::PlayerVehicleController::OnLevelCompleted.Raise();
  // The position is local to the player, so the usual 20 units behind become 100.
  EXPECT_EQ(trigger->GetTransform().LocalPosition(), (Vector3{0.0f, 0.0f, -100.0f}));
}

TEST_F(TriggerBehindCarTest, APickupBehindThePlayerIsRemoved) {
  engine::GameObject* pickup = engine::GameObject::Create("Pickup");
  pickup->SetLayer(game::Layers::PowerUpLayer());
  auto* box = pickup->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  pickup->AddComponent<game::PowerUp>();
  pickup->GetTransform().SetPosition({0.0f, 0.5f, 300.0f});
  // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle.
  const engine::Ref<engine::GameObject> kept = pickup;
  TriggerAt(300.0f);
  StepFixed(3);
  EXPECT_FALSE(kept);
}

}  // namespace
