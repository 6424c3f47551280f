/*
 * Checks what follows a lost life: the row of life icons, the blinking banner and the respawn
 * ghost. A respawn gives a life, switches off collisions between the bike's and the traffic's
 * layers and makes the model blink. It ends only when five seconds have passed and nothing has
 * overlapped the bike for a moment. The ghost is tested once with overlaps reported by hand and
 * once with a real traffic car.
 */
#include <gtest/gtest.h>

#include "content/world/traffic_templates.hpp"
#include "engine/render/renderer.hpp"
#include "run/gameplay/run_fixture.hpp"
#include "src/run/gameplay/life_lost_info.hpp"
#include "src/run/gameplay/lifes.hpp"
#include "src/run/gameplay/respawn_controller.hpp"

namespace {

using run_testing::RunFixture;

class LivesAndRespawn : public RunFixture {
 protected:
  void Begin() {
    StartRun(10);
    Step();
  }
  static int IconsShown() {
    int shown = 0;
    for (const auto& icon : game::Lifes::Instance()->elements) shown += icon->ActiveSelf() ? 1 : 0;
    return shown;
  }
  static engine::GameObject& Banner() { return *engine::FindObjectOfType<game::LifeLostInfo>()->lifeLostInfoParent; }
};

TEST_F(LivesAndRespawn, TheIconsShowTheLivesBeyondTheOneBeingPlayed) {
  Begin();
  game::Lifes& row = *game::Lifes::Instance();
  // Each pair is the lives and the icons expected: one fewer than the lives, but 0 and not -1 when
  // no life is left.
  const int table[][2] = {{4, 3}, {3, 2}, {1, 0}, {0, 0}};
  for (const auto& entry : table) {
    row.UpdateLifes(entry[0]);
    EXPECT_EQ(IconsShown(), entry[1]) << entry[0];
  }
  // The table leaves the row with no icon shown, so a call with 3 that took effect would light
  // two.
  game::Conf::immortal = true;
  row.UpdateLifes(3);
  EXPECT_EQ(IconsShown(), 0);  // immortal modes leave the row alone
}

TEST_F(LivesAndRespawn, TheBannerBlinksAfterALostLifeOnlyWhileLivesRemain) {
  Begin();
  engine::GameObject& banner = Banner();
  // With two lives the first loss leaves one and the banner blinks; the second leaves none and it
  // stays hidden.
  game::Conf::lives = 2;
  Run().LifeLost();
  // The checks fall about 0.9, 1.1, 1.6 and 4.1 s after the loss: hidden, shown, hidden, and still
  // hidden once the blinking is over.
  StepSeconds(0.9f);
  EXPECT_FALSE(banner.ActiveSelf());
  StepSeconds(0.2f);
  EXPECT_TRUE(banner.ActiveSelf());
  StepSeconds(0.5f);
  EXPECT_FALSE(banner.ActiveSelf());
  StepSeconds(2.5f);
  EXPECT_FALSE(banner.ActiveSelf());
  Run().LifeLost();  // the last life: no blink
  StepSeconds(1.2f);
  EXPECT_FALSE(banner.ActiveSelf());
}

TEST_F(LivesAndRespawn, TheRespawnGhostBlinksFiveSecondsAndLastsUntilTheBikeIsClear) {
  Begin();
  game::RespawnController& respawn = *game::RespawnController::Instance();
  engine::Renderer& model = *Bike().model->GetComponent<engine::Renderer>();
  const int car = game::Layers::CarLayer();
  const int enemy = game::Layers::EnemyCarLayer();
  // Starting from zero makes the count telling: the first call gives one life, and a second one
  // that was not ignored would make it 2.
  game::Conf::lives = 0;
  respawn.Respawn(true);
  EXPECT_EQ(game::Conf::lives, 1);
  EXPECT_TRUE(respawn.IsRespawning());
  EXPECT_TRUE(respawn.trigger->ActiveSelf());
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(car, enemy));
  EXPECT_FALSE(model.Enabled());  // the first flip
  respawn.Respawn(true);          // ignored while one runs
  EXPECT_EQ(game::Conf::lives, 1);

  // The two checks, at about 0.45 and 0.55 s, bracket the next flip, which comes half a second
  // after the first.
  StepSeconds(0.45f);
  EXPECT_FALSE(model.Enabled());
  StepSeconds(0.1f);
  EXPECT_TRUE(model.Enabled());
  // Something overlaps the ghost until 5.5 s: it stays a ghost until 0.1 s later.
  while (Now() < 5.5f) {
    // The overlap is reported anew with the current time before each frame, since only a recent
    // report keeps the ghost on.
    respawn.IsTriggerStay(Now());
    Step();
  }
  EXPECT_TRUE(model.Enabled());
  EXPECT_TRUE(respawn.IsRespawning());
  // Longer than the 0.1 s an overlap report lasts, so the ghost ends and the layers collide again.
  StepSeconds(0.15f);
  EXPECT_FALSE(respawn.IsRespawning());
  EXPECT_FALSE(respawn.trigger->ActiveSelf());
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(car, enemy));
  EXPECT_FALSE(respawn.RespawnActive());
}

// A real traffic car still inside the bike when the blinking ends keeps the ghost on until the
// bike is clear of it.
TEST_F(LivesAndRespawn, ATrafficCarInsideTheRespawningBikeKeepsTheGhostOn) {
  Begin();
  game::RespawnController& respawn = *game::RespawnController::Instance();
  engine::GameObject* car = engine::Instantiate(content::TrafficCarPath(content::kTrafficCarTypes[0]),
                                                Bike().MovingTransform()->Position(), Bike().MovingTransform()->Rotation());
  ASSERT_NE(car, nullptr);
  respawn.Respawn(true);
  while (Now() < 5.5f) {
    // The car is put back on the bike before each frame, so the overlap holds even if the bike
    // moves on.
    car->GetTransform().SetPosition(Bike().MovingTransform()->Position());
    Step();
  }
  EXPECT_TRUE(respawn.IsRespawning());
  EXPECT_TRUE(respawn.RespawnActive());

  // Fifty units up takes the car clear of the bike, and 0.15 s again outlasts the last overlap.
  car->GetTransform().SetPosition(Bike().MovingTransform()->Position() + engine::Vector3{0.0f, 50.0f, 0.0f});
  StepSeconds(0.15f);
  EXPECT_FALSE(respawn.IsRespawning());
  EXPECT_FALSE(respawn.RespawnActive());
}

}  // namespace
