/*
 * Checks that a pickup is taken once however often it is touched, and that its active state is
 * written to the object only on a change. The tests call the pickup directly in a started run,
 * whose sound controller and log show the effects.
 */
#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/powerups/power_up.hpp"
#include "src/run/presentation/sound_controller.hpp"

namespace {

using run_testing::RunFixture;

class Pickup : public RunFixture {
 protected:
  game::PowerUp& MakePickup() {
    engine::GameObject* object = engine::GameObject::Create("PowerUp");
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    auto* pickup = object->AddComponent<game::PowerUp>();
    pickup->type = game::PowerUpType::CoinsMagnet;
    return *pickup;
  }
};

TEST_F(Pickup, APickupTouchedTwiceIsTakenOnce) {
  StartRun(10);
  Step();
  game::PowerUp& pickup = MakePickup();
  engine::Collider& player = *Score().mainCollider;
  pickup.OnTriggerEnter(player);
  // The first touch set `isPickedUp`, so this one adds no second sound.
  pickup.OnTriggerEnter(player);
  EXPECT_TRUE(pickup.isPickedUp);
  EXPECT_EQ(game::SoundController::Instance()->PlayedCount(game::SoundController::SoundType::Powerup), 1);
  EXPECT_TRUE(log.Contains("[PowerUpTaken]: CoinsMagnet"));
  EXPECT_TRUE(pickup.GetGameObject().IsDestroyRequested());
}

TEST_F(Pickup, WritingTheActiveStateItAlreadyHasDoesNotTouchTheObject) {
  StartRun(10);
  Step();
  game::PowerUp& pickup = MakePickup();
  // Switching the object off directly leaves the pickup's own record at active, so the two now
  // disagree and a skipped write becomes visible.
  pickup.GetGameObject().SetActive(false);
  pickup.SetIsActive(true);  // unchanged: the object stays off
  EXPECT_FALSE(pickup.GetGameObject().ActiveSelf());
  pickup.SetIsActive(false);
  EXPECT_FALSE(pickup.GetGameObject().ActiveSelf());
  pickup.SetIsActive(true);
  EXPECT_TRUE(pickup.GetGameObject().ActiveSelf());
}

}  // namespace
