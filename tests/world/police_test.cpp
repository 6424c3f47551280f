/*
 * Drives a police car on a track piece through its life: waking, noticing the player, chasing and
 * being hit. The fixture builds the piece with its car and a player that stays wherever a test
 * puts it, so distance is the input and Step lets the car react. Tests set the level first,
 * because PlacePiece switches the piece on and the car decides there whether to wake. Police keeps
 * its presence and current instance in statics, which link the cars of a scene.
 */
#include <gtest/gtest.h>

#include "src/run/collisions/collision_service.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "world/world_fixture.hpp"

namespace {

using engine::Vector3;
using game::Police;
using game::TrackElement;
using world_testing::WorldFixture;

class PoliceTest : public WorldFixture {
 protected:
  PoliceTest() {
    engine::GameObject* object = content::BuildTrackPiece("CityPolice", {kPieceLength, 0.0f});
    piece = object->GetComponent<TrackElement>();
    piece->CalculateWorldPoints();
    content::AttachPoliceCar(*piece);
    player = MakeStillPlayerWithBody(nullptr);
    player->GetGameObject().AddComponent<game::CollisionService>();
    // Starts the player far outside the distances the tests use, 300 at most, so the car stays
    // idle until a test moves the player near.
    MoveTo({0.0f, 0.0f, -1000.0f});
  }

  // Switches the piece on as the streaming does when it places it.
  Police* PlacePiece(bool isPolicePiece) {
    // Set before the switch-on, since waking depends on the flag. Going off and on again gives a
    // fresh activation even when an earlier call left the piece active.
    piece->police = isPolicePiece;
    game::SetActiveWithChildren(piece->GetGameObject(), false);
    game::SetActiveWithChildren(piece->GetGameObject(), true);
    // Passing true also finds inactive objects, so a car that stayed asleep is still returned and
    // can be checked.
    return piece->GetGameObject().GetComponentInChildren<Police>(true);
  }
  void MoveTo(Vector3 at) { player->GetTransform().SetPosition(at); }
  // The player `d` units behind the police car, on its line.
  void Behind(const Police& police, float d) {
    const engine::Transform& t = police.GetTransform();
    MoveTo(t.Position() - t.Forward() * d);
  }

  TrackElement* piece = nullptr;
  game::PlayerVehicleController* player = nullptr;
};

TEST_F(PoliceTest, TheCarWakesOnlyOnThePolicePieceOfEveryFifthLevel) {
  struct Row {
    int level;
    bool policePiece;
    bool wakes;
  };
  const Row rows[] = {{5, true, true}, {4, true, false}, {6, true, false}, {10, true, true}, {5, false, false}};
  for (const Row& row : rows) {
    // The trace number packs the row: 51 is level 5 with a police piece, 50 is level 5 without
    // one.
    SCOPED_TRACE(row.level * 10 + row.policePiece);
    // Both statics outlive a row. Without the reset, the car woken at level 5 would still count as
    // present when level 10 is tried.
    Police::present = false;
    Police::instance.Reset();
    game::Values::level.SetValue(row.level);
    Police* police = PlacePiece(row.policePiece);
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(police->GetGameObject().ActiveSelf(), row.wakes);
    EXPECT_EQ(Police::present, row.wakes);
    EXPECT_EQ(Police::instance.Get() == police, row.wakes);
  }
}

TEST_F(PoliceTest, OnlyOnePoliceCarWakesPerScene) {
  game::Values::level.SetValue(5);
  Police* first = PlacePiece(true);
  ASSERT_TRUE(first->GetGameObject().ActiveSelf());
  engine::GameObject* other = content::BuildTrackPiece("SuburbPolice", {kPieceLength, 0.0f});
  // Level and flag both allow this car to wake, so only the first car's presence can keep it
  // asleep.
  other->GetComponent<TrackElement>()->police = true;
  Police* second = content::AttachPoliceCar(*other->GetComponent<TrackElement>())->GetComponent<Police>();
  game::SetActiveWithChildren(*other, true);
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
  EXPECT_EQ(Police::instance.Get(), first);
}

TEST_F(PoliceTest, ComingFromAfarTheEventsFireOnceEachAtTheirDistances) {
  game::Values::level.SetValue(5);
  Police* police = PlacePiece(true);
  int close = 0;
  int veryClose = 0;
  float closeAt = 0.0f;
  float startedAt = -1.0f;
  Police::OnClose.Add([&] { ++close; });
  Police::OnVeryClose.Add([&] { ++veryClose; });
  // Taken once, so the approach is measured from where the car stood even after it starts to
  // drive.
  const Vector3 at = police->GetTransform().Position();
  for (float d = 300.0f; d > 30.0f; d -= 2.0f) {
    MoveTo(at - Vector3{0.0f, 0.0f, d});
    Step();
    if (close == 1 && closeAt == 0.0f) closeAt = d;
    if (police->Started() && startedAt < 0.0f) startedAt = d;
  }
  EXPECT_EQ(close, 1);
  // The distances tried are even numbers, so the tolerance admits one value: nothing fires at 250
  // and the event comes at 248. In the same way the start comes at 148, not at 150.
  EXPECT_NEAR(closeAt, 248.0f, 1.0f);
  EXPECT_NEAR(startedAt, 148.0f, 1.5f);
  EXPECT_EQ(veryClose, 0);
  EXPECT_EQ(police->GetTransform().Parent(), &piece->GetTransform());

  // The chase has begun: lights, speed toward 50 and a velocity along the heading.
  Step(30);
  EXPECT_GT(police->Speed(), 0.0f);
  EXPECT_NE(police->PhysicsBody()->velocity, Vector3::Zero());

  Behind(*police, 20.0f);
  Step();
  EXPECT_EQ(veryClose, 1);
  EXPECT_EQ(police->GetTransform().Parent(), nullptr);  // detached, world pose kept
  EXPECT_TRUE(police->VeryClose());
  Step(5);
  EXPECT_EQ(close, 1);
  EXPECT_EQ(veryClose, 1);
}

TEST_F(PoliceTest, TheChaseSpeedFollowsTheDistanceAndThePlayersState) {
  game::Values::level.SetValue(5);
  Police* police = PlacePiece(true);
  player->speed = 80.0f;
  Behind(*police, 100.0f);
  Step();  // started
  ASSERT_TRUE(police->Started());

  struct Row {
    const char* name;
    float distance;
    bool inactive;
    float target;
    float rate;
  };
  // The player's speed of 80 gives the targets 60 (80 - 20) and 100 (80 + 20). The rows share one
  // car, so each begins with the speed the row before left.
  const Row rows[] = {
      {"chasing", 60.0f, false, 50.0f, 1.0f},
      {"very close, within ten: slower than the player", 9.0f, false, 60.0f, 2.0f},
      {"very close, beyond ten: faster than the player", 15.0f, false, 100.0f, 2.0f},
      {"within eight: hard", 6.0f, false, 60.0f, 30.0f},
      {"the player crashed: brake hard", 15.0f, true, 0.0f, 30.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    player->isVehicleInactive = row.inactive;
    // Placed anew for each row because the car moves in every step.
    Behind(*police, row.distance);
    const float before = police->Speed();
    Step();
    const float dt = engine::Time::DeltaTime();
    // The speed closes a share of the gap to its target, rate times frame time, capped at the
    // whole gap. At 60 frames a second a rate of 30 closes half of it in one frame, a rate of 1
    // only a sixtieth.
    EXPECT_NEAR(police->Speed(), before + (row.target - before) * engine::Mathf::Clamp01(row.rate * dt), 1e-3f);
    EXPECT_EQ(Police::tail, row.distance < 12.0f);
  }
}

TEST_F(PoliceTest, TheLightBarsSwapEveryQuarterSecondDuringTheChase) {
  game::Values::level.SetValue(5);
  Police* police = PlacePiece(true);
  EXPECT_FALSE(police->lights[0]->ActiveSelf());
  EXPECT_FALSE(police->lights[1]->ActiveSelf());
  Step(20);  // the lights swap once the game time is past the first quarter second
  Behind(*police, 100.0f);
  Step();  // started
  Behind(*police, 100.0f);
  Step();
  // The first second of the chase smokes even on a straight road, from every world emitter.
  EXPECT_FLOAT_EQ(police->SmokeWorldEmission(), 1.0f);
  ASSERT_FALSE(police->smokeWorld.empty());
  for (const auto& smoke : police->smokeWorld) EXPECT_FLOAT_EQ(smoke->rateOverDistance, 1.0f);
  int swaps = 0;
  bool last = police->LightState();
  for (int frame = 0; frame < 60; ++frame) {  // one second
    Behind(*police, 100.0f);
    Step();
    if (police->LightState() != last) ++swaps;
    last = police->LightState();
    // Exactly one of the two bars is lit in each frame.
    EXPECT_NE(police->lights[0]->ActiveSelf(), police->lights[1]->ActiveSelf());
  }
  // One second holds three or four quarter-second marks, depending on where in a quarter the count
  // begins.
  EXPECT_GE(swaps, 3);
  EXPECT_LE(swaps, 4);
  for (const auto& light : police->additionalLights) EXPECT_TRUE(light->ActiveSelf());
  EXPECT_FLOAT_EQ(police->SmokeWorldEmission(), 0.0f);
  for (const auto& smoke : police->smokeWorld) EXPECT_FLOAT_EQ(smoke->rateOverTime, 0.0f);
}

TEST_F(PoliceTest, RunningIntoItFromBehindIsACrashAndFromTheFrontNothing) {
  game::Values::level.SetValue(5);
  Police* police = PlacePiece(true);
  Step(70);  // past the collision service's one-second cooldown
  int crashes = 0;
  game::PlayerVehicleController::OnVehicleCollision.Add([&] { ++crashes; });
  const engine::Transform& t = police->GetTransform();

  MoveTo(t.Position() + t.Forward() * 3.0f);  // in front
  // One frame as long as a fixed step, so physics gets to see the new position.
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(crashes, 0);
  // Breaks contact, so the next placement is a new touch from behind. The final count of one also
  // shows that backing off added no crash.
  MoveTo(t.Position() - t.Forward() * 50.0f);
  Step(1, engine::Time::FixedDeltaTime());

  MoveTo(t.Position() - t.Forward() * 3.2f);  // its rear bumper
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(player->isVehicleInactive);
}

TEST_F(PoliceTest, WhileInvincibleAContactOnlyKeepsTheInvincibilityGoing) {
  game::Values::level.SetValue(5);
  Police* police = PlacePiece(true);
  auto* powerUps = engine::GameObject::Create("PowerUps")->AddComponent<game::PowerUpsManagerNew>();
  powerUps->isInvicible = true;
  int crashes = 0;
  game::PlayerVehicleController::OnVehicleCollision.Add([&] { ++crashes; });
  game::CollisionService* collisions = game::CollisionService::Instance();
  const engine::Transform& t = police->GetTransform();

  MoveTo(t.Position() - t.Forward() * 3.2f);
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(crashes, 0);
  // The touched car is listed while contact lasts, although no crash was raised, and leaves the
  // list once the player is 50 units away.
  EXPECT_EQ(collisions->ListSize(), 1u);
  MoveTo(t.Position() - t.Forward() * 50.0f);
  Step(1, engine::Time::FixedDeltaTime());
  EXPECT_EQ(collisions->ListSize(), 0u);
}

}  // namespace
