/*
 * Checks when the tutorial overlay shows and hides, and what it displays, as the bike's hint
 * changes. Build makes a small overlay by hand and, if asked, a disabled bike whose
 * `tutorialState` the tests write. Each frame the overlay follows that state, and the tests read
 * the result from the fader, the label, the circle's colour and the two scales. A hint that stays
 * the same replays on a timer, while a changed hint acts on the next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "run/support/track_fixture.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/input/tutorial.hpp"

namespace {

using game::Tutorial;
using game::TutorialState;

class TutorialTest : public run_testing::TrackFixture {
 protected:
  void Build(bool withVehicle) {
    engine::Engine::Construction build(Host());
    if (withVehicle) {
      vehicle = engine::GameObject::Create("Bike")->AddComponent<game::PlayerVehicleController>();
      vehicle->SetEnabled(false);  // only its hint is read here
    }
    engine::GameObject* root = engine::GameObject::Create("Tutorial");
    engine::GameObject* panel = engine::GameObject::Create("Content", &root->GetTransform());
    panel->AddComponent<engine::CanvasGroup>();
    fader = panel->AddComponent<game::AlphaAnim>();
    label = engine::GameObject::Create("Label", &panel->GetTransform())->AddComponent<engine::Text>();
    // A text that no hint uses, so a test can tell whether the label was written at all.
    label->text = "scene label";
    engine::GameObject* hand = engine::GameObject::Create("Hand", &panel->GetTransform());
    engine::GameObject* circle = engine::GameObject::Create("Circle", &panel->GetTransform());
    circleImage = circle->AddComponent<engine::Image>();
    tutorial = root->AddComponent<Tutorial>();
    tutorial->hand = &hand->GetTransform();
    tutorial->circle = &circle->GetTransform();
    // The first colour goes with TapAndHold and the second with Release.
    tutorial->colors = {engine::Color::Green(), engine::Color::Red()};
  }

  // Game times (seconds) at which the overlay's visibility flipped, over `seconds`.
  std::vector<float> Flips(float seconds) {
    std::vector<float> flips;
    bool shown = fader->Active();
    // Frames last 1/60 s, so 8 seconds make 480 checks, and a flip is timed to the frame in which
    // it is seen.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      Step();
      if (fader->Active() != shown) {
        shown = fader->Active();
        flips.push_back(engine::Time::GameTime());
      }
    }
    return flips;
  }

  game::PlayerVehicleController* vehicle = nullptr;
  Tutorial* tutorial = nullptr;
  game::AlphaAnim* fader = nullptr;
  engine::Text* label = nullptr;
  engine::Image* circleImage = nullptr;
};

TEST_F(TutorialTest, AStandingTapAndHoldHintReplaysEveryTwoAndAHalfSeconds) {
  Build(true);
  EXPECT_FALSE(fader->Active());  // hidden at once when created
  vehicle->tutorialState = TutorialState::TapAndHold;
  const std::vector<float> flips = Flips(8.0f);
  // Shown when 2.5 s have passed since the (initial) restart, hidden 2 s after each restart.
  ASSERT_EQ(flips.size(), 5u);
  // Restarts fall at 2.5, 5.0 and 7.5 s, each showing the overlay; the hides follow at 4.5 and 7.0
  // s. The next hide would come at 9.5 s, after the 8 s watched.
  const float expected[] = {2.5f, 4.5f, 5.0f, 7.0f, 7.5f};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(flips[i], expected[i], 0.05f) << i;
  // The first hint equals the initial state: the scene's label and colour stay.
  EXPECT_EQ(label->text, "scene label");
  EXPECT_EQ(circleImage->color, engine::Color::White());
}

TEST_F(TutorialTest, AChangedHintShowsItsTextColourAndSizesAtOnce) {
  Build(true);
  vehicle->tutorialState = TutorialState::Release;
  Step();
  EXPECT_TRUE(fader->Active());
  EXPECT_EQ(label->text, "RELEASE");
  EXPECT_EQ(circleImage->color, engine::Color::Red());
  // The hand starts small and grows while the circle starts at full size and shrinks, which the
  // checks after the 30 frames rely on.
  EXPECT_EQ(tutorial->hand->LocalScale(), (engine::Vector3{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(tutorial->circle->LocalScale(), engine::Vector3::One());
  Step(30);  // past 0.5 s: hand and circle ease toward their end sizes
  EXPECT_GT(tutorial->hand->LocalScale().x, 0.8f);
  EXPECT_LT(tutorial->circle->LocalScale().x, 1.0f);
  vehicle->tutorialState = TutorialState::TapAndHold;
  Step();
  EXPECT_EQ(label->text, "TAP & HOLD");
  EXPECT_EQ(circleImage->color, engine::Color::Green());
  // An empty state means no hint, and it hides the overlay on the next frame without waiting for
  // the 2 s to end.
  vehicle->tutorialState.reset();
  Step();
  EXPECT_FALSE(fader->Active());
}

TEST_F(TutorialTest, WithoutADrivingControllerTheOverlayStaysHidden) {
  Build(false);
  // Four seconds go past the 2.5 s after which a standing hint would have been shown.
  Step(60 * 4);
  EXPECT_FALSE(fader->Active());
}

}  // namespace
