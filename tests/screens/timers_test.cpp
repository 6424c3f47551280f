/*
 * Checks that boost timers count down, hide when they run out and share a row of slots without
 * gaps. The fixture builds the controller, four timers and four slot positions by hand; a test
 * then starts or ends boosts by kind and steps the engine. It reads back the label, the hidden
 * segments, the x position that names the slot and the controller's list. Every test steps one
 * frame before its first StartTimer, so the components have had an update by then.
 */
#include <gtest/gtest.h>

#include <string>

#include "boards_fixture.hpp"
#include "engine/render/sprite_font.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/screens/race/booster_timer.hpp"
#include "src/screens/timers_controller.hpp"

namespace {

using Kind = game::UpgradesController::UpgradeType;

// The four boost timers of ten segments each and four slots along x; the shield's upgrade level
// stored as 2, with a base of 6 s: 10 s.
class BoostTimers : public boards_testing::BoardsFixture {
 protected:
  BoostTimers() {
    // Stored before the UpgradesController is created, so the level is there whenever the
    // controller reads it.
    engine::Settings::SetInt("Shield", 2);
    engine::Engine::Construction scene(Host());
    engine::GameObject* object = engine::GameObject::Create("Timers");
    auto* upgrades = engine::GameObject::Create("Upgrades")->AddComponent<game::UpgradesController>();
    upgrades->baseDuration = 6.0f;
    timers = object->AddComponent<game::TimersController>();
    timers->magnetTimer = Timer("Magnet", Kind::CoinMagnet);
    timers->shieldTimer = Timer("Shield", Kind::Shield);
    timers->smallCarTimer = Timer("SmallCar", Kind::SmallCar);
    timers->megaSpeedTimer = Timer("MegaSpeed", Kind::Nitro);
    // Slot n stands at x = n, so X() of a timer tells directly which slot it holds.
    for (int slot = 0; slot < 4; ++slot) {
      engine::GameObject* place = engine::GameObject::Create("Slot");
      place->GetTransform().SetPosition({static_cast<float>(slot), 0.0f, 0.0f});
      timers->timersPositions.emplace_back(&place->GetTransform());
    }
  }
  game::BoosterTimer* Timer(const char* name, Kind kind) {
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* timer = object->AddComponent<game::BoosterTimer>();
    timer->type = kind;
    for (int i = 0; i < 10; ++i) timer->elements.emplace_back(engine::GameObject::Create("Segment", &object->GetTransform()));
    timer->timer = object->AddComponent<engine::SpriteFont>();
    return timer;
  }
  static float X(const game::BoosterTimer& timer) { return timer.GetTransform().Position().x; }
  // Counts by each segment's own active flag, so the result does not depend on whether the timer's
  // object is itself shown.
  static int Hidden(const game::BoosterTimer& timer) {
    int hidden = 0;
    for (const auto& segment : timer.elements) hidden += segment->ActiveSelf() ? 0 : 1;
    return hidden;
  }

  game::TimersController* timers = nullptr;
};

TEST_F(BoostTimers, AShieldOfTenSecondsCountsDownHidesItsSegmentsAndEnds) {
  Step();
  EXPECT_FALSE(timers->shieldTimer->GetGameObject().ActiveSelf());
  timers->StartTimer(Kind::Shield);
  Step(210);  // 3.5 s
  // 6.5 s of 10 are left: three whole segments are used up, the half-spent fourth still shows, and
  // the label reads 7.
  EXPECT_EQ(Hidden(*timers->shieldTimer), 3);
  EXPECT_EQ(timers->shieldTimer->timer->text, "7");
  // 400 frames more are about 6.67 s, 10.17 s in all, so the boost has just run out.
  Step(400);
  EXPECT_FALSE(timers->shieldTimer->GetGameObject().ActiveSelf());
  EXPECT_FALSE(timers->shieldTimer->IsActive());
  EXPECT_EQ(timers->activeBoosters, 0);
}

TEST_F(BoostTimers, RestartingKeepsTheSlotAndEndingTheFirstMovesTheSecondUp) {
  Step();
  timers->StartTimer(Kind::Shield);
  timers->StartTimer(Kind::CoinMagnet);
  EXPECT_EQ(X(*timers->shieldTimer), 0.0f);
  EXPECT_EQ(X(*timers->magnetTimer), 1.0f);
  // Two seconds pass, so a shield that merely carried on would read 8 below instead of 10.
  Step(120);
  timers->StartTimer(Kind::Shield);  // counts from the full duration again, in the same slot
  EXPECT_EQ(timers->activeBoosters, 2);
  EXPECT_EQ(X(*timers->shieldTimer), 0.0f);
  Step();
  EXPECT_EQ(timers->shieldTimer->timer->text, "10");
  timers->EndTimer(Kind::Shield);
  // No frame runs in between: EndTimer itself moves the magnet from slot 1 to slot 0.
  EXPECT_EQ(X(*timers->magnetTimer), 0.0f);
  EXPECT_EQ(timers->activeBoosters, 1);
}

// The slot faults: a new timer takes the first empty slot, and ending a timer that holds no slot
// changes no slot.
TEST_F(BoostTimers, SlotsStayCompactAndEndingAnIdleTimerChangesNothing) {
  Step();
  timers->StartTimer(Kind::Shield);
  timers->StartTimer(Kind::CoinMagnet);
  timers->EndTimer(Kind::SmallCar);  // holds no slot
  EXPECT_EQ(timers->activeBoosters, 2);
  timers->EndTimer(Kind::Shield);
  timers->StartTimer(Kind::Nitro);
  EXPECT_EQ(X(*timers->magnetTimer), 0.0f);
  EXPECT_EQ(X(*timers->megaSpeedTimer), 1.0f);  // the first empty slot, not the third
  EXPECT_EQ(timers->activeTimers[0].Get(), timers->magnetTimer.Get());
  EXPECT_EQ(timers->activeTimers[1].Get(), timers->megaSpeedTimer.Get());
  EXPECT_FALSE(timers->activeTimers[2]);
}

}  // namespace
