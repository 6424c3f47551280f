/*
 * Exercises the button registry and the buttons' press effects on real scene objects. Buttons are
 * created first and a step lets the registry take them in, after which the tests read its list,
 * its events or the shared button layer. Touches are then handed straight to the registry, or
 * presses and releases to a button or its effect, and the outcome is read from event strings,
 * scales and active flags.
 */
#include <gtest/gtest.h>

#include "src/screens/button_effect.hpp"
#include "src/touchui/touch_observer.hpp"
#include "touchui/touchui_fixture.hpp"

namespace {

using game::ButtonObserver;
using game::TouchObserver;

class TouchObserverTest : public touchui_testing::TouchUiFixture {
 protected:
  TouchObserver* MakeRegistry() {
    auto* registry = engine::GameObject::Create("TouchObserver")->AddComponent<TouchObserver>();
    // The fixture's camera is the one Screen() computes pixels for, so a touch at Screen(x, y)
    // points at world (x, y).
    registry->guiCamera = camera;
    return registry;
  }
  static ButtonObserver* MakeButton(const char* name, float x, float z = 0.0f, bool hidden = false) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform().SetPosition({x, 0, z});
    object->AddComponent<engine::BoxCollider>();
    auto* button = object->AddComponent<ButtonObserver>();
    // Set after AddComponent, so the flag counts only if registration reads it later, in the step
    // that follows.
    button->dontSearchThisButton = hidden;
    return button;
  }
};

TEST_F(TouchObserverTest, TheButtonLayerIsTheLowestUnnamedOne) {
  for (int layer = 1; layer <= 7; ++layer) Host().GetLayers().SetName(layer, "Named" + std::to_string(layer));
  // Clears whatever name the fixture's layer table may have given layer 8, so with 1 to 7 named it
  // is the lowest free one.
  Host().GetLayers().SetName(8, "");
  MakeRegistry();
  ButtonObserver* button = MakeButton("b", 0);
  // Starts on a named layer, to show that registration moves the button's object to the button
  // layer.
  button->GetGameObject().SetLayer(3);
  Step();
  EXPECT_EQ(TouchObserver::buttonLayer, 8);
  EXPECT_EQ(button->GetGameObject().Layer(), 8);
}

TEST_F(TouchObserverTest, RegistrationsAreAnnouncedUnlessHidden) {
  TouchObserver* registry = MakeRegistry();
  std::string seen;
  registry->RegisteredButtonEvent.Add([&](ButtonObserver& b) { seen += "+" + b.Name(); });
  registry->UnregisteredButtonEvent.Add([&](ButtonObserver& b) { seen += "-" + b.Name(); });
  ButtonObserver* shown = MakeButton("shown", 0);
  ButtonObserver* hidden = MakeButton("hidden", 2, 0, true);
  Step();
  // Hiding silences the events only: both buttons are in the list.
  EXPECT_EQ(registry->RegisteredButtons().size(), 2u);
  engine::Destroy(&shown->GetGameObject());
  engine::Destroy(&hidden->GetGameObject());
  Step();
  EXPECT_EQ(seen, "+shown-shown");
  EXPECT_TRUE(registry->RegisteredButtons().empty());
}

TEST_F(TouchObserverTest, ReleasingEveryButtonPlaysItsEffect) {
  MakeRegistry();
  std::vector<ButtonObserver*> buttons;
  int releases = 0;
  for (int i = 0; i < 3; ++i) {
    // Holds the object in construction until the end of the loop body, so the multiplier is in
    // place before the effect starts.
    engine::Engine::Construction scene(Host());
    ButtonObserver* button = MakeButton("b", static_cast<float>(i) * 2.0f);
    auto* effect = button->GetGameObject().AddComponent<game::ButtonEffect>();
    effect->scaleMultiplier = 0.5f;
    // A null source adds 1 and any other adds 100, so a total of 3 means three calls, each passing
    // on the null given to OnTouchUp.
    button->TouchUp.Add([&](engine::Collider* source) { releases += source == nullptr ? 1 : 100; });
    buttons.push_back(button);
  }
  Step();
  for (ButtonObserver* button : buttons) button->effect->ButtonDown();
  // No step runs between press and check: this effect kind scales at once, and the release
  // restores it at once.
  EXPECT_EQ(buttons[0]->GetTransform().LocalScale(), (engine::Vector3{0.5f, 0.5f, 0.5f}));
  for (ButtonObserver* button : buttons) button->OnTouchUp(nullptr);
  EXPECT_EQ(releases, 3);
  for (ButtonObserver* button : buttons) EXPECT_EQ(button->GetTransform().LocalScale(), engine::Vector3::One());
}

// Nothing drives the dispatch in the game; called directly it presses the button at the
// smallest z and releases by finger id.
TEST_F(TouchObserverTest, TheDispatchByDirectCalls) {
  TouchObserver* registry = MakeRegistry();
  ButtonObserver* front = MakeButton("front", 0, 0);
  ButtonObserver* back = MakeButton("back", 0, 2);
  Step();
  std::string seen;
  for (ButtonObserver* b : {front, back}) {
    // The button is captured by value because the loop variable changes, while the string is
    // shared to record the order across both buttons.
    b->TouchDown.Add([&seen, b](engine::Collider*) { seen += b->Name() + ".Down "; });
    b->TouchUp.Add([&seen, b](engine::Collider*) { seen += b->Name() + ".Up "; });
  }
  Step(3);  // the registry's frames press nothing
  engine::Touch touch{4, Screen(0, 0), {}, engine::TouchPhase::Began};
  registry->SendTouchSignals(touch);
  // The phase is still Began here; finger id 4 is what ties the release to the pressed button.
  registry->TouchFinished(touch);
  EXPECT_EQ(seen, "front.Down front.Up ");
  // Pixel (100, 500) lies over neither button, so finger 5 counts as a free touch until it is
  // finished.
  registry->SendTouchSignals(engine::Touch{5, Screen(-3, 2), {}, engine::TouchPhase::Began});
  EXPECT_TRUE(registry->FreeTouchOn());
  registry->TouchFinished(engine::Touch{5, Screen(-3, 2), {}, engine::TouchPhase::Ended});
  EXPECT_FALSE(registry->FreeTouchOn());
}

TEST_F(TouchObserverTest, ButtonEffectKinds) {
  using Kind = game::ButtonEffect::EffectType;
  engine::GameObject* offFrame = engine::GameObject::Create("off");
  engine::GameObject* onFrame = engine::GameObject::Create("on");
  auto* swap = engine::GameObject::Create("swap")->AddComponent<game::ButtonEffect>();
  swap->effectType = Kind::SwitchFrames;
  swap->offFrame = offFrame;
  swap->onFrame = onFrame;
  swap->ButtonDown();
  EXPECT_TRUE(onFrame->ActiveSelf());
  EXPECT_FALSE(offFrame->ActiveSelf());
  swap->ButtonUp();
  EXPECT_FALSE(onFrame->ActiveSelf());
  EXPECT_TRUE(offFrame->ActiveSelf());
  // One missing frame is enough for the setup message, even though the off frame is still
  // assigned.
  swap->onFrame = nullptr;
  swap->ButtonUp();
  EXPECT_TRUE(log.Contains("Please set up state frames."));

  engine::GameObject* object = nullptr;  // settings made before creation, as a scene makes them
  {
    engine::Engine::Construction scene(Host());
    object = engine::GameObject::Create("squash2");
    auto* effect = object->AddComponent<game::ButtonEffect>();
    effect->effectType = Kind::ScaleY;
    effect->scaleMultiplier = 0.5f;
  }
  object->GetComponent<game::ButtonEffect>()->ButtonDown();
  // This kind moves over several frames, so the scale is read after 40 steps and with a tolerance;
  // x must stay exactly 1.
  Step(40);
  EXPECT_NEAR(object->GetTransform().LocalScale().y, 0.5f, 0.011f);
  EXPECT_EQ(object->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
