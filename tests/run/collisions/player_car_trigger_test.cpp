/*
 * Checks that contacts made by riding reach the collision rules through the physics, with no
 * direct call to the collision service. A wall is put on a chosen layer ahead of the moving bike,
 * and the run is stepped until the contact starts or ends. The wall's layer and the bike's
 * invincibility decide whether it is a crash, a side touch or merely a listed contact.
 */
#include <gtest/gtest.h>

#include "run/gameplay/run_fixture.hpp"
#include "src/run/presentation/model_tilt.hpp"
#include "src/run/presentation/sound_controller.hpp"

namespace {

using run_testing::RunFixture;

class PlayerTrigger : public RunFixture {
 protected:
  void Drive() {
    StartRun(10);
    Step();
    game::Conf::lives = 3;
    Hold();
    ASSERT_TRUE(StepUntil([] { return Bike().speed >= 60.0f; }, 20.0f));
  }
  // A solid box across the bike's path on `layer`, `distance` units ahead.
  static engine::GameObject* Wall(int layer, float distance) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(layer);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    // Wide enough to meet the bike across the road, and thin enough that it is soon ridden through
    // and the contact ends.
    box->size = {40.0f, 3.0f, 1.0f};
    wall->GetTransform().SetPosition(AheadOfBike(distance));
    // Turned with the bike so that the wide side lies across its path even where the road bends.
    wall->GetTransform().SetRotation(Bike().MovingTransform()->Rotation());
    return wall;
  }
};

TEST_F(PlayerTrigger, RidingIntoACrashBarrierIsACrash) {
  Drive();
  Wall(game::Layers::BarrierCrashLayer(), 20.0f);
  ASSERT_TRUE(StepUntil([] { return game::Conf::lives < 3; }, 1.0f));
  EXPECT_EQ(game::Conf::lives, 2);
  EXPECT_TRUE(Bike().isVehicleInactive);
  EXPECT_EQ(game::SoundController::Instance()->PlayedCount(game::SoundController::SoundType::CrashHard), 1);
}

TEST_F(PlayerTrigger, WhileInvincibleABarrierOnlyJoinsTheContactList) {
  Drive();
  PowerUps().InvicibleTurnOn();
  // Taken as a baseline, since the drive up to speed may already have asked for shakes.
  const int shakes = Bike().GetGameObject().GetComponent<game::ModelTilt>()->ShakeRequests();
  Wall(game::Layers::BarrierLayer(), 10.0f);
  // The contact is listed while the barrier state and the shake count stay untouched; leaving the
  // wall empties the list again.
  ASSERT_TRUE(StepUntil([] { return Collisions().ListSize() > 0; }, 1.0f));
  EXPECT_FALSE(Bike().barrierCollision);
  EXPECT_EQ(Bike().GetGameObject().GetComponent<game::ModelTilt>()->ShakeRequests(), shakes);
  ASSERT_TRUE(StepUntil([] { return Collisions().ListSize() == 0; }, 1.0f));  // ridden through
  EXPECT_EQ(game::Conf::lives, 3);
}

TEST_F(PlayerTrigger, ASideBarrierTouchSetsTheBarrierStateAndShakesTheModel) {
  Drive();
  const int shakes = Bike().GetGameObject().GetComponent<game::ModelTilt>()->ShakeRequests();
  engine::GameObject* wall = Wall(game::Layers::BarrierLayer(), 10.0f);
  ASSERT_TRUE(StepUntil([] { return Bike().barrierCollision; }, 1.0f));
  EXPECT_GT(Bike().GetGameObject().GetComponent<game::ModelTilt>()->ShakeRequests(), shakes);
  // The service remembers which collider is being touched, so that the end of the contact can be
  // matched to it.
  EXPECT_EQ(Collisions().actualBarrier.Get(), wall->GetComponent<engine::BoxCollider>());
  ASSERT_TRUE(StepUntil([] { return !Bike().barrierCollision; }, 1.0f));  // the contact ended
  EXPECT_EQ(game::Conf::lives, 3);
}

}  // namespace
