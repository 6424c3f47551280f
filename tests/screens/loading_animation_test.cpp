/*
 * Checks a cover that turns black and clear again and takes touches while it is shown in the
 * fading mode. The LoadingAnimation setting picks the mode: 1 fades over frames, 0 or no value
 * acts at once. The tests reach the cover through Cover(), which builds it on first use, and call
 * Step where the fade or the centring needs frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/camera.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/touchui/touch_observer.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

// A cover with its black quad (material and collider) and a sprite caption.
class LoadingCover : public testing_support::SceneFixture {
 protected:
  // Builds the cover on the first call and returns the same one afterwards, when the argument has
  // no effect. A test that wants another cover sets cover_ to null first; that does not destroy
  // the earlier object.
  game::LoadingAnimation& Cover(bool blackOnStart = false) {
    if (cover_) return *cover_;
    engine::Engine::Construction construction(Host());
    engine::GameObject* root = engine::GameObject::Create("LoadingAnimation");
    // With x and y away from zero the centring can be seen; z 5 has to survive it.
    root->GetTransform().SetLocalPosition({3.0f, 4.0f, 5.0f});
    engine::GameObject* quad = engine::GameObject::Create("Quad", &root->GetTransform());
    auto* renderer = quad->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(material_);
    quad->AddComponent<engine::BoxCollider>();
    engine::GameObject* caption = engine::GameObject::Create("Caption", &root->GetTransform());
    auto* captionRenderer = caption->AddComponent<engine::Renderer>();
    sprite_ = caption->AddComponent<engine::Sprite>();
    cover_ = root->AddComponent<game::LoadingAnimation>();
    cover_->rendToAnimate = renderer;
    cover_->textRend = captionRenderer;
    // Set after AddComponent but inside the construction scope; the first test reads the matching
    // alpha right after the return, before any frame.
    cover_->blackOnStart = blackOnStart;
    return *cover_;
  }
  std::shared_ptr<engine::Material> material_ = std::make_shared<engine::Material>();
  engine::Sprite* sprite_ = nullptr;
  game::LoadingAnimation* cover_ = nullptr;
};

TEST_F(LoadingCover, StartsClearUnlessBlackOnStartAndCentresItself) {
  for (bool black : {false, true}) {
    SCOPED_TRACE(black);
    cover_ = nullptr;
    EXPECT_EQ(Cover(black).ColorAlpha(), black ? 1.0f : 0.0f);
    EXPECT_EQ(sprite_->color.a, black ? 1.0f : 0.0f);  // the caption follows
    Step();
    EXPECT_EQ(Cover().GetTransform().LocalPosition(), (engine::Vector3{0.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(Cover().BlocksTouches());
  }
}

TEST_F(LoadingCover, WithTheKeyAt1ItFadesBy005PerFrameAndBlocksTouchesWhileShown) {
  engine::Settings::SetInt("LoadingAnimation", 1);
  Cover();
  Step();
  Cover().ShowBlack();
  EXPECT_TRUE(Cover().BlocksTouches());
  // 19 steps of 0.05 reach 0.95, so the action is not allowed yet; the two further frames leave
  // room for rounding in the sum.
  Step(19);
  EXPECT_FALSE(Cover().canDoAction);
  Step(2);  // about 20 frames; the first frame at or above 1 sets exactly 1
  EXPECT_TRUE(Cover().canDoAction);
  EXPECT_EQ(Cover().ColorAlpha(), 1.0f);
  EXPECT_EQ(material_->color.a, 1.0f);
  Cover().HideBlack();
  EXPECT_FALSE(Cover().showBlack);
  // Touches pass again from the call on, while the cover is still black and has its fade ahead.
  EXPECT_FALSE(Cover().BlocksTouches());
  // 20 frames of 0.05 bring 1 down to 0; the two spare ones let the fade end and clear hideBlack.
  Step(22);
  EXPECT_EQ(Cover().ColorAlpha(), 0.0f);
  EXPECT_FALSE(Cover().hideBlack);
  // Jumps to full black within the call and leaves the fade out to the coming frames.
  Cover().ShowAndHideBlack();
  EXPECT_EQ(Cover().ColorAlpha(), 1.0f);
  EXPECT_TRUE(Cover().hideBlack);
}

TEST_F(LoadingCover, WithTheKeyAbsentOr0ItActsAtOnce) {
  // Here -1 means that the key is not written. It has to come first, because the 0 written in the
  // second round stays in the settings.
  for (int key : {-1, 0}) {
    if (key >= 0) engine::Settings::SetInt("LoadingAnimation", key);
    cover_ = nullptr;
    // Starting black gives HideBlack something to clear, and no Step follows it, so the change
    // must happen within the call.
    Cover(true);
    Step();
    Cover().ShowBlack();
    EXPECT_TRUE(Cover().canDoAction);
    EXPECT_EQ(Cover().ColorAlpha(), 1.0f);  // unchanged
    EXPECT_FALSE(Cover().BlocksTouches());
    Cover().HideBlack();
    EXPECT_EQ(Cover().ColorAlpha(), 0.0f);
  }
}

// Seen by an orthographic camera from z -10, the cover (centred at z 5) lies in front of a
// legacy button at z 10: while it shows, the ray-cast dispatch finds the cover and the button
// under it gets no touch.
TEST_F(LoadingCover, WhileShownItTakesTheTouchesOfTheButtonsBehindIt) {
  testing_support::ResetGameStatics();
  engine::Settings::SetInt("LoadingAnimation", 1);
  Host().GetInput().SetScreenSize(800, 600);
  engine::GameObject* eye = engine::GameObject::Create("GUICamera");
  eye->GetTransform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  // An orthographic ray through the middle of the screen, (400, 300) of 800 by 600, runs along x
  // 0, y 0 and so can meet both the cover and the button.
  camera->orthographic = true;
  camera->orthographicSize = 3.0f;
  auto* registry = engine::GameObject::Create("TouchObserver")->AddComponent<game::TouchObserver>();
  registry->guiCamera = camera;
  engine::GameObject* behind = engine::GameObject::Create("Button");
  behind->GetTransform().SetPosition({0, 0, 10});
  behind->AddComponent<engine::BoxCollider>();
  auto* button = behind->AddComponent<game::ButtonObserver>();
  int touches = 0;
  button->TouchDown.Add([&](engine::Collider*) { ++touches; });
  Cover();
  // Until it is centred the cover stands at x 3, y 4, away from the line of the ray.
  Step();
  const engine::Touch centre{0, {400, 300}, {}, engine::TouchPhase::Began};
  // Finishes each touch after beginning it, so that the next tap with the same id counts as a new
  // one.
  const auto tap = [&] {
    registry->SendTouchSignals(centre);
    registry->TouchFinished(centre);
  };
  tap();
  EXPECT_EQ(touches, 1);  // the cover is clear: its collider is off
  // No frame passes between the calls and the taps, so blocking has to switch inside ShowBlack and
  // HideBlack, not during the fade.
  Cover().ShowBlack();
  tap();
  EXPECT_EQ(touches, 1);
  Cover().HideBlack();
  tap();
  EXPECT_EQ(touches, 2);
  testing_support::ResetGameStatics();
}

TEST_F(LoadingCover, AMissingCoverIsLogged) {
  // The lookup itself writes the error when there is no cover, so it has to run before the log is
  // read.
  EXPECT_EQ(game::LoadingAnimation::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadingAnimation not found!"));
}

}  // namespace
