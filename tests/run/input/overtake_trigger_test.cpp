/*
 * Checks when a traffic car leaving the trigger volume counts as overtaken. The fixture places the
 * trigger under a bike whose state is set by hand, and counts the static OnOvertake event in
 * `overtakes`. Most checks call OnTriggerExit directly, which keeps physics out of the rule being
 * tested; the last test lets real overlaps produce the exit. Counted overtakes must lie more than
 * 0.1 s apart, so game time has to pass between the calls.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "run/support/track_fixture.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/input/overtake_trigger.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"

namespace {

using game::OvertakeTrigger;
using game::PlayerVehicleController;

class OvertakeTriggerTest : public run_testing::TrackFixture {
 protected:
  OvertakeTriggerTest() {
    PlayerVehicleController::OnOvertake.Clear();
    PlayerVehicleController::OnOvertake.Add([this] { ++overtakes; });
    engine::Engine::Construction build(Host());
    vehicle = engine::GameObject::Create("Bike")->AddComponent<PlayerVehicleController>();
    vehicle->SetEnabled(false);  // only its state is read here
    engine::GameObject* volume = engine::GameObject::Create("OvertakeTrigger", &vehicle->GetTransform());
    trigger = volume->AddComponent<OvertakeTrigger>();
    powerUps = engine::GameObject::Create("PowerUps")->AddComponent<game::PowerUpsManagerNew>();
    engine::GameObject* car = engine::GameObject::Create("Car");
    // The layer is what tells a traffic car from other colliders; the sign below keeps its default
    // layer and must not count.
    car->SetLayer(engine::LayerMask::NameToLayer("EnemyCar"));
    carCollider = car->AddComponent<engine::BoxCollider>();
    engine::GameObject* other = engine::GameObject::Create("Sign");
    otherCollider = other->AddComponent<engine::BoxCollider>();
  }
  ~OvertakeTriggerTest() override { PlayerVehicleController::OnOvertake.Clear(); }

  PlayerVehicleController* vehicle = nullptr;
  OvertakeTrigger* trigger = nullptr;
  game::PowerUpsManagerNew* powerUps = nullptr;
  engine::BoxCollider* carCollider = nullptr;
  engine::BoxCollider* otherCollider = nullptr;
  int overtakes = 0;
};

TEST_F(OvertakeTriggerTest, CountsACarLeftBehindOnTheLeftHalfOnly) {
  struct Row {
    const char* name;
    bool car;
    float totalShift;
    bool invincible;
    bool barrier;
    bool inactive;
    int counted;
  };
  // The first row meets all the conditions, and each later row changes one of them, so a wrong
  // count points at a single condition.
  const Row rows[] = {
      {"car passed on the left", true, -3.0f, false, false, false, 1},
      {"not a traffic car", false, -3.0f, false, false, false, 0},
      {"car passed on the right half", true, 3.0f, false, false, false, 0},
      {"exactly on the base lane", true, 0.0f, false, false, false, 0},
      {"invincible after a crash", true, -3.0f, true, false, false, 0},
      {"touching a barrier", true, -3.0f, false, true, false, 0},
      {"crashed", true, -3.0f, false, false, true, 0},
  };
  Step();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Step(10);  // more than 0.1 s since any earlier overtake
    vehicle->totalShift = row.totalShift;
    powerUps->isInvicible = row.invincible;
    vehicle->barrierCollision = row.barrier;
    vehicle->isVehicleInactive = row.inactive;
    // Reset after the steps, so that only the exit raised by hand below is counted.
    overtakes = 0;
    trigger->OnTriggerExit(row.car ? static_cast<engine::Collider&>(*carCollider) : *otherCollider);
    EXPECT_EQ(overtakes, row.counted);
  }
}

TEST_F(OvertakeTriggerTest, TwoCarsWithinATenthOfASecondCountOnce) {
  vehicle->totalShift = -3.0f;
  Step();
  trigger->OnTriggerExit(*carCollider);
  Step(3);  // 0.05 s
  trigger->OnTriggerExit(*carCollider);
  EXPECT_EQ(overtakes, 1);
  // Seven frames, about 0.117 s, now separate this exit from the first. Only four frames, about
  // 0.067 s, separate it from the second, so counting it shows that an ignored exit does not
  // restart the wait.
  Step(4);
  trigger->OnTriggerExit(*carCollider);
  EXPECT_EQ(overtakes, 2);
  EXPECT_LT(trigger->TimePassed(), 1e-6f);
}

// A car switched off inside the trigger (the traffic leaves the road at a nitro's start) has not
// been passed; the same car driving out of it has.
TEST_F(OvertakeTriggerTest, ACarSwitchedOffInsideIsNotPassed) {
  auto* volume = trigger->GetGameObject().AddComponent<engine::BoxCollider>();
  // As a trigger the box reports overlaps, so the exits in this test come from the physics steps.
  volume->isTrigger = true;
  volume->size = {4.0f, 2.0f, 10.0f};
  vehicle->totalShift = -3.0f;
  engine::GameObject& car = carCollider->GetGameObject();
  Step(10);
  car.SetActive(false);
  Step(10);
  EXPECT_EQ(overtakes, 0);
  car.SetActive(true);
  Step(10);
  // The volume reaches 5 units behind the bike, so z = -20 puts the car well outside and gives a
  // true exit.
  car.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
  Step(10);
  EXPECT_EQ(overtakes, 1);
}

}  // namespace
