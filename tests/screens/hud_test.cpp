/*
 * Builds a HUD panel and its notifications by hand and checks what they show after changes of
 * progress, vitality and game events. The tests call the display directly or raise the game's
 * static events, then advance frames with Step, where 60 frames make one second. Those statics
 * outlive a test, so the fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/anchored_position_shake.hpp"
#include "engine/ui/ui.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"
#include "src/screens/hud/head_up_display.hpp"
#include "src/screens/hud/notifications.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

class Hud : public testing_support::SceneFixture {
 protected:
  Hud() {
    testing_support::ResetGameStatics();
    // The construction scope lasts until the constructor ends, so it spans both the creation of
    // the components and the setting of their fields.
    engine::Engine::Construction construction(Host());
    engine::GameObject* panel = engine::GameObject::Create("Hud");
    panel->AddComponent<engine::CanvasGroup>();
    hud_ = panel->AddComponent<game::HeadUpDisplay>();
    hud_->levelProgress = engine::GameObject::Create("Progress", &panel->GetTransform())->AddComponent<engine::Image>();
    hud_->levelPointer = engine::GameObject::Create("Pointer", &panel->GetTransform())->AddComponent<engine::RectTransform>();
    engine::GameObject* bar = engine::GameObject::Create("VitalityBar", &panel->GetTransform());
    hud_->vitalityBar = bar->AddComponent<engine::RectTransform>();
    hud_->vitality = bar->AddComponent<engine::Image>();
    // Neither end of the gradient has any blue and the flash colour is pure blue, so the blue
    // channel alone tells how strongly the bar is tinted.
    hud_->vitalityGradient = engine::Gradient({{engine::Color::Red(), 0.0f}, {engine::Color::Green(), 1.0f}}, {});
    hud_->deltaColor = engine::Color::Blue();
    engine::GameObject* notices = engine::GameObject::Create("Notifications", &panel->GetTransform());
    notifications_ = notices->AddComponent<game::Notifications>();
    for (int i = 0; i < 3; ++i)
      notifications_->top.emplace_back(
          engine::GameObject::Create("Top" + std::to_string(i), &notices->GetTransform())->AddComponent<engine::Text>());
    notifications_->center.emplace_back(
        engine::GameObject::Create("Center", &notices->GetTransform())->AddComponent<engine::Text>());
  }
  ~Hud() override {
    // Quit comes first: whatever the shutdown still writes to the statics is then wiped before the
    // next test.
    Host().Quit();
    testing_support::ResetGameStatics();
  }
  engine::Text& Top(int i) { return *notifications_->top[static_cast<std::size_t>(i)].Get(); }
  engine::Text& Center() { return *notifications_->center.front().Get(); }

  game::HeadUpDisplay* hud_ = nullptr;
  game::Notifications* notifications_ = nullptr;
};

// The fill runs as 0.055 + 0.89 * progress with progress held to 0..1, and the pointer sits at 600
// * (fill - 0.5): progress 0 gives 600 * -0.445 = -267, while 1.5 counts as 1 and gives 267.
TEST_F(Hud, ProgressRunsFrom5AndAHalfTo94AndAHalfPercent) {
  const struct {
    float progress;
    float fill;
    float x;
  } cases[] = {{0.0f, 0.055f, -267.0f}, {1.0f, 0.945f, 267.0f}, {1.5f, 0.945f, 267.0f}, {0.5f, 0.5f, 0.0f},
               {-1.0f, 0.055f, -267.0f}};
  for (const auto& c : cases) {
    hud_->SetLevelProgress(c.progress);
    EXPECT_NEAR(hud_->levelProgress->fillAmount, c.fill, 1e-6f) << c.progress;
    EXPECT_NEAR(hud_->levelPointer->AnchoredPosition().x, c.x, 1e-3f) << c.progress;
  }
}

TEST_F(Hud, ALostLifeShakesTheBarWhichDrainsAndAContinueRefillsIt) {
  Step();
  EXPECT_EQ(hud_->vitality->color, engine::Color::Green());
  game::Conf::lives = 2;
  game::GameplayController::LostLife.Raise(2);
  auto* shake = hud_->vitalityBar->GetGameObject().GetComponent<engine::AnchoredPositionShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->LastRequest().strength, 50.0f);
  EXPECT_EQ(shake->LastRequest().duration, 1.0f);
  hud_->SetVitality(2.0f / 3.0f);
  // Draining: part of the way, tinted towards the flash colour while the gap is large.
  EXPECT_LT(hud_->vitality->fillAmount, 1.0f);
  EXPECT_GT(hud_->vitality->fillAmount, 0.9f);
  EXPECT_GT(hud_->vitality->color.b, 0.5f);
  // A call moves the bar over part of the gap, so the target is set again in every frame; 300
  // frames are five seconds, enough to settle within 0.001.
  for (int i = 0; i < 300; ++i) {
    hud_->SetVitality(2.0f / 3.0f);
    Step();
  }
  EXPECT_NEAR(hud_->vitality->fillAmount, 2.0f / 3.0f, 1e-3f);
  game::Conf::lives = 3;
  // Rising is not eased: one call with no frame after it gives exactly 1 and the plain gradient
  // colour.
  hud_->SetVitality(1.0f);
  EXPECT_EQ(hud_->vitality->fillAmount, 1.0f);
  EXPECT_EQ(hud_->vitality->color, engine::Color::Green());
}

TEST_F(Hud, NearMissTextsAreLimitedToOneASecondAndTakeTurns) {
  Step(90);  // more than a second of game time since the start
  game::PlayerVehicleControler::OnCloseOvertake.Raise();
  Step(30);
  game::PlayerVehicleControler::OnCloseOvertake.Raise();  // 0.5 s later: nothing
  Step(31);
  // Now 61 frames have passed since the first event but just 31 since the ignored one, so this
  // shows only if an ignored event does not restart the one-second wait.
  game::PlayerVehicleControler::OnCloseOvertake.Raise();
  Step(61);
  game::PlayerVehicleControler::OnCloseOvertake.Raise();
  Step(2);
  EXPECT_EQ(Top(0).text, "NEAR MISS!");
  EXPECT_EQ(Top(1).text, "WELL DONE!");
  EXPECT_EQ(Top(2).text, "GOOD JOB!");
  // A crash always shows, for 1.2 s, with its alpha faded in over 0.2 s and out over the last 0.2 s.
  game::PlayerVehicleController::OnVehicleCollision.Raise();
  // 6 frames are 0.1 s, half of the fade in; 36 are 0.6 s, at full alpha; 76 are about 1.27 s,
  // past the end. The crash comes two frames after a near miss, so the one-second limit does not
  // hold it back.
  Step(6);
  EXPECT_EQ(Center().text, "CRASH!");
  EXPECT_NEAR(Center().color.a, 0.5f, 0.1f);
  Step(30);
  EXPECT_EQ(Center().color.a, 1.0f);
  Step(40);
  EXPECT_EQ(Center().color.a, 0.0f);
}

}  // namespace
