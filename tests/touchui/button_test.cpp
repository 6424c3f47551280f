/*
 * Tests the touch button from the raw gesture up to its events and its look. The fixture's Press
 * plays a finger in frames of 0.03 s, Record turns the button's events into a string with times,
 * and a test compares that string with the expected one. TapProbe does the same one level lower,
 * for what a touch surface reports. The remaining tests call the animations directly or look at
 * handlers, warnings and bounds. Times are real time counted from just before the press, so the
 * press frame itself ends at 0.03 s.
 */
#include <gtest/gtest.h>

#include "src/touchui/button.hpp"
#include "touchui/touchui_fixture.hpp"

namespace {

using game::Button;
using game::ButtonActionType;
using game::ButtonAnimationType;

class ButtonTest : public touchui_testing::TouchUiFixture {
 protected:
  // A button at the origin, built as a scene would build it.
  Button* MakeButton(ButtonActionType action, ButtonAnimationType animation = ButtonAnimationType::Scaling,
                     engine::Vector3 scale = engine::Vector3::One()) {
    // The scope closes on return, once both kinds are assigned. The tests look up the action and
    // animation components right after this call, with no frame between, so the button must create
    // them by then.
    engine::Engine::Construction scene(Host());
    game::ObserverCollider* target = Target("button", 0, 0);
    // Set before the Button is added, so that the animation can take this scale as the original to
    // return to.
    target->GetTransform().SetLocalScale(scale);
    Button* button = target->GetGameObject().AddComponent<Button>();
    button->buttonActionType = action;
    button->buttonAnimationType = animation;
    return button;
  }
  // The handlers capture the fixture and append to `events`, so the button must not outlive the
  // test.
  void Record(Button& button) {
    button.ButtonDown.Add([this](Button&) { Write("Down"); });
    button.ButtonUp.Add([this](Button&) { Write("Up"); });
  }
  void Write(const char* what) {
    if (!events.empty()) events += ' ';
    events += what;
    // Real time keeps running when the time scale is 0. Rounding to hundredths absorbs float
    // error, so 0.27 s is written as "Up@27".
    const float since = engine::Time::RealtimeSinceStartup() - origin_;
    events += '@' + std::to_string(engine::Mathf::RoundToInt(since * 100.0f));
  }
  // Presses a finger on the origin in the next frame, holds it `seconds` more (frames of 0.03 s),
  // moving it by `step` units each frame, and lifts it in the frame after. Event times count
  // from just before the press.
  void Press(float seconds, float step = 0.0f) {
    origin_ = engine::Time::RealtimeSinceStartup();
    // The class name is needed because this overload hides the fixture's Press.
    TouchUiFixture::Press(0, 0, 0);
    Step(1, kFrame);
    float x = 0.0f;
    // Rounded, because the quotient may fall just below a whole number: 0.18 s gives 6 frames. 0.5
    // s gives 16.67, so 17 frames, or 0.51 s.
    for (int frames = engine::Mathf::RoundToInt(seconds / kFrame); frames > 0; --frames) {
      // With a step of 0 no move is sent at all, so the still cases contain only a press and a
      // lift.
      if (step != 0.0f) Move(0, x += step, 0);
      Step(1, kFrame);
    }
    // The lift is handled one frame after the hold ends, so a finger held 0.18 s is released 0.21
    // s after the press.
    Release(0);
    Step(1, kFrame);
  }
  static constexpr float kFrame = 0.03f;
  std::string events;
  float origin_ = 0.0f;
};

class TapProbe : public game::TouchSurface {
 public:
  // The trailing space makes "Tap Up" out of both calls, which also fixes their order: the tap is
  // reported before the lift.
  void HandleTouchTap(game::ObserverTouch&) override { text += "Tap "; }
  void HandleTouchUp(game::ObserverTouch&) override { text += "Up"; }
  std::string text;
};

TEST_F(ButtonTest, ATapIsQuickAndStill) {
  struct Case {
    const char* name;
    float held;       // seconds of real time between the press frame and the release frame
    // The sum compared with the limit is of squared steps: 2 x 0.8 x 0.8 = 1.28 is too much, 2 x
    // 0.5 x 0.5 = 0.5 is not.
    float step;       // movement per frame, world units
    float timeScale;
    const char* seen;
  } cases[] = {
      {"quick and still", 0.0f, 0.0f, 1.0f, "Tap Up"},
      {"held 0.18 s: released 0.21 s after the press", 0.18f, 0.0f, 1.0f, "Up"},
      {"held 0.15 s: released 0.18 s after the press", 0.15f, 0.0f, 1.0f, "Tap Up"},
      {"moved: 2 steps of 0.8 sum to 1.28", 0.06f, 0.8f, 1.0f, "Up"},
      {"small steps sum under the limit", 0.06f, 0.5f, 1.0f, "Tap Up"},
      {"time scale 0: any length", 2.0f, 0.0f, 0.0f, "Tap Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host().GetClock().SetTimeScale(c.timeScale);
    game::ObserverCollider* target = Target("surface", 0, 0);
    auto* probe = target->GetGameObject().AddComponent<TapProbe>();
    Press(c.held, c.step);
    EXPECT_EQ(probe->text, c.seen);
    // The step lets the removal finish; otherwise this surface would still lie under the finger in
    // the next case.
    engine::Destroy(&target->GetGameObject());
    Step();
  }
}

TEST_F(ButtonTest, ActionsAgainstGestures) {
  struct Case {
    ButtonActionType action;
    float held;
    // A press of 0.5 s is held for 17 frames: down at 0.03, lifted at 0.57. Hold reports that
    // lift, while Delayed and Switch answer only to a tap and so add no Up for it.
    const char* seen;  // event @ real time in hundredths of a second
  } cases[] = {
      {ButtonActionType::Delayed, 0.0f, "Down@3 Up@27"},  // tap at 0.06; up once more than 0.2 s passed
      {ButtonActionType::Delayed, 0.5f, "Down@3"},
      {ButtonActionType::Hold, 0.0f, "Down@3 Up@6"},
      {ButtonActionType::Hold, 0.5f, "Down@3 Up@57"},
      {ButtonActionType::Switch, 0.0f, "Up@3 Down@3 Up@6"},  // the first update announces the state
      {ButtonActionType::Switch, 0.5f, "Up@3 Down@3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action) * 10 + static_cast<int>(c.held));
    events.clear();
    Button* button = MakeButton(c.action);
    // Recording starts before the first frame, so the state that a switch announces at its first
    // update is caught too.
    Record(*button);
    Press(c.held);
    // 0.3 s more: long enough for the delayed Up at 0.27 s, and for a wrong late event to appear
    // after a long press.
    Step(10, kFrame);
    EXPECT_EQ(events, c.seen);
    engine::Destroy(&button->GetGameObject());
    Step();
  }
}

TEST_F(ButtonTest, APauseOrFocusLossReleasesAPressWithoutATap) {
  struct Case {
    const char* name;
    // `lost` means the same in both cases, so the focus case inverts it: losing focus is
    // SetFocus(false).
    void (*lose)(engine::Engine&, bool lost);
  } cases[] = {
      {"pause", [](engine::Engine& host, bool lost) { host.SetPaused(lost); }},
      {"focus loss", [](engine::Engine& host, bool lost) { host.SetFocus(!lost); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A tap would flip a switch, so an unchanged State() proves that none was reported.
    Button* button = MakeButton(ButtonActionType::Switch);
    Step(1, kFrame);  // the first update announces the state
    auto* action = button->GetGameObject().GetComponent<game::SwitchButtonAction>();
    ASSERT_NE(action, nullptr);
    const bool before = action->State();
    auto* probe = button->GetGameObject().AddComponent<TapProbe>();
    TouchUiFixture::Press(0, 0, 0);
    Step(1, kFrame);
    c.lose(Host(), true);  // 0.03 s after the press: a lift now would be a tap
    EXPECT_EQ(probe->text, "Up");
    EXPECT_EQ(action->State(), before);
    c.lose(Host(), false);
    // The finger really lifts only here, after the press has already been ended, and this must not
    // flip the switch either.
    Release(0);
    Step(1, kFrame);
    EXPECT_EQ(action->State(), before);
    engine::Destroy(&button->GetGameObject());
    Step();
  }
}

TEST_F(ButtonTest, ScalingGoesToTheAbsoluteTargetAndBack) {
  Button* button = MakeButton(ButtonActionType::Hold, ButtonAnimationType::Scaling, {2, 2, 1});
  Step();
  auto* scaling = button->GetGameObject().GetComponent<game::ScalingButtonAnimation>();
  ASSERT_NE(scaling, nullptr);
  engine::Transform& transform = button->GetTransform();
  // Over 0.6 s the scale goes to 0.85 itself and not to 0.85 of the original 2.
  scaling->Enable();
  Step(30, 0.02f);
  EXPECT_EQ(transform.LocalScale(), (engine::Vector3{0.85f, 0.85f, 1.0f}));
  scaling->Disable();
  Step(5, 0.02f);
  EXPECT_EQ(transform.LocalScale(), (engine::Vector3{2, 2, 1}));

  // Without a duration the scale changes inside the call, with no frame needed. Here the target is
  // relative: 0.85 x 2 = 1.7.
  scaling->animationTime = 0.0f;
  scaling->Enable();
  EXPECT_EQ(transform.LocalScale(), (engine::Vector3{1.7f, 1.7f, 1.0f}));
  scaling->Disable();
  EXPECT_EQ(transform.LocalScale(), (engine::Vector3{2, 2, 1}));
}

// A switch sets its look at its first update, possibly before the animation's first update.
TEST_F(ButtonTest, ASwitchNeverShrinksItsButtonToZero) {
  Button* button = MakeButton(ButtonActionType::Switch, ButtonAnimationType::Scaling, {2, 2, 1});
  auto* scaling = button->GetGameObject().GetComponent<game::ScalingButtonAnimation>();
  scaling->Disable();  // before any first update
  // Lets the switch and the animation both have their first update after the early Disable.
  Step(10);
  EXPECT_EQ(button->GetTransform().LocalScale(), (engine::Vector3{2, 2, 1}));
  EXPECT_EQ(scaling->OriginalScale(), (engine::Vector3{2, 2, 1}));
}

TEST_F(ButtonTest, DestroyingAButtonRemovesExactlyItsFiveHandlers) {
  Button* button = MakeButton(ButtonActionType::Hold);
  game::ObserverCollider* target = button->GetGameObject().GetComponent<game::ObserverCollider>();
  target->TouchUp.Add([](game::ObserverTouch&) {});  // someone else's handler stays
  // Five handlers of the button and the foreign one make six.
  EXPECT_EQ(target->TouchUp.Count() + target->TouchDown.Count() + target->BeginMove.Count() + target->Moving.Count() +
                target->EndMove.Count(),
            6u);
  // Only the Button component goes; its object and the collider stay, so the counts can still be
  // read.
  engine::DestroyImmediate(button);
  EXPECT_EQ(target->TouchUp.Count(), 1u);
  EXPECT_EQ(target->TouchDown.Count() + target->BeginMove.Count() + target->Moving.Count() + target->EndMove.Count(), 0u);
}

TEST_F(ButtonTest, UnknownKindsLeaveTheButtonWithout) {
  Button* button = MakeButton(static_cast<ButtonActionType>(7), static_cast<ButtonAnimationType>(9));
  EXPECT_EQ(button->ButtonAction(), nullptr);
  EXPECT_EQ(button->ButtonAnimation(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Creation of 7 not defined"));
  // Only the unknown action warns; the unknown animation kind is passed over silently.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  Press(0.0f);  // touch handling does only the surface's bookkeeping
}

TEST_F(ButtonTest, SpriteAndEnablingLooks) {
  Button* sprite = MakeButton(ButtonActionType::Hold, ButtonAnimationType::SpriteAnimation);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SpriteAnimation"));  // the object has none
  auto* look = sprite->GetGameObject().GetComponent<game::SpriteButtonAnimation>();
  look->spriteAnimation = sprite->GetGameObject().AddComponent<engine::SpriteAnimation>();
  // Frame 1 is the pressed picture and frame 0 the released one.
  look->Enable();
  EXPECT_EQ(look->spriteAnimation->CurrentFrame(), 1);
  look->Disable();
  EXPECT_EQ(look->spriteAnimation->CurrentFrame(), 0);

  engine::GameObject* released = engine::GameObject::Create("released");
  engine::GameObject* pressed = engine::GameObject::Create("pressed");
  Button* enabling = MakeButton(ButtonActionType::Hold, ButtonAnimationType::Enabling);
  auto* states = enabling->GetGameObject().GetComponent<game::EnablingButtonAnimation>();
  // The order matters: the first entry is shown while released, the second while pressed.
  states->states = {released, pressed};
  states->Enable();
  EXPECT_TRUE(pressed->ActiveSelf());
  EXPECT_FALSE(released->ActiveSelf());
  states->Disable();
  EXPECT_FALSE(pressed->ActiveSelf());
  EXPECT_TRUE(released->ActiveSelf());
}

TEST_F(ButtonTest, SurfaceBoundsEncloseEveryChildSprite) {
  engine::GameObject* root = engine::GameObject::Create("root");
  auto* surface = root->AddComponent<game::ElementGUI>();
  const float xs[] = {-2, 0, 3};
  for (float x : xs) {
    engine::GameObject* child = engine::GameObject::Create("sprite", &root->GetTransform());
    child->AddComponent<engine::Sprite>();
    child->GetTransform().SetLocalPosition({x, 0, 0});
  }
  // The outer sprites are centred at -2 and 3 and are one unit wide, so the bounds run from -2.5
  // to 3.5: centre 0.5, width 6.
  EXPECT_EQ(surface->Bounds(), engine::Bounds({0.5f, 0, 0}, {6, 1, 0}));
}

}  // namespace
