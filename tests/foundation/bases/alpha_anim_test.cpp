#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/bases/base_object.hpp"
#include "src/foundation/bases/disable_when_enabled.hpp"
#include "src/foundation/bases/storing_component.hpp"
#include "src/screens/user_interface.hpp"

namespace {

using game::AlphaAnim;

// A panel that shows its subclasses' view of the screens root.
class RootedPanel : public AlphaAnim {
 public:
  game::UserInterface* Root() { return UserInterface(); }
};

class AlphaAnimTest : public foundation_testing::FoundationFixture {
 protected:
  AlphaAnimTest() {
    root = engine::GameObject::Create("screens");
    panel = engine::GameObject::Create("panel", &root->GetTransform());
    group = panel->AddComponent<engine::CanvasGroup>();
    anim = panel->AddComponent<AlphaAnim>();
    anim->onShow.Add([this] { ++shows; });
  }

  // Hidden at rest: off and transparent.
  void Hide() {
    group->alpha = 0.0f;
    panel->SetActive(false);
  }
  std::function<void()> Callback() {
    return [this] { calledAt.push_back(frames); };
  }
  // Callbacks made during a frame see its number; `frames` counts the frames begun.
  void Frame(float seconds = 1.0f / 60.0f) {
    ++frames;
    Step(1, seconds);
  }
  // One uncounted frame, so that requests made between frames see a frame length (in the game
  // they come from a frame's updates).
  void Warm(float seconds = 1.0f / 60.0f) { Step(1, seconds); }

  engine::GameObject* root = nullptr;
  engine::GameObject* panel = nullptr;
  engine::CanvasGroup* group = nullptr;
  AlphaAnim* anim = nullptr;
  int shows = 0;
  int frames = 0;
  std::vector<int> calledAt;
};

TEST_F(AlphaAnimTest, ShowFadesInOverItsDurationOfRealTimeEvenWhilePaused) {
  Hide();
  engine::Time::SetTimeScale(0.0f);
  Warm();
  anim->SetActive(true, false, Callback());
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(anim->AnimInProgress());
  int opaqueAt = -1;
  float previous = group->alpha;
  while (frames < 30 && calledAt.empty()) {
    Frame();
    EXPECT_GE(group->alpha, previous);
    previous = group->alpha;
    if (opaqueAt < 0 && group->alpha == 1.0f) opaqueAt = frames;
  }
  // 0.15 s at 60 frames per second: opaque on the ninth or tenth frame, done one frame later.
  EXPECT_GE(opaqueAt, 9);
  EXPECT_LE(opaqueAt, 10);
  EXPECT_EQ(calledAt, std::vector<int>{opaqueAt + 1});
  EXPECT_FALSE(anim->AnimInProgress());
  EXPECT_EQ(shows, 1);
}

TEST_F(AlphaAnimTest, HidingMidFadeTakesTheRemainingShareAndDropsTheShowCallback) {
  Hide();
  anim->duration = 0.25f;
  Warm(0.0625f);
  anim->SetActive(true, false, Callback());
  Frame(0.0625f);
  Frame(0.0625f);
  ASSERT_EQ(group->alpha, 0.5f);
  anim->SetActive(false, false, [this] {
    EXPECT_FALSE(panel->ActiveSelf());  // switched off before the callback
    calledAt.push_back(-frames);
  });
  EXPECT_FALSE(group->blocksRaycasts);  // at once, before the fade ends
  Frame(0.0625f);
  EXPECT_EQ(group->alpha, 0.25f);
  Frame(0.0625f);  // 0.5 x 0.25 s = 0.125 s: two frames
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_TRUE(panel->ActiveSelf());
  Frame(0.0625f);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(calledAt, std::vector<int>{-5});
  Step(5);
  EXPECT_EQ(calledAt, std::vector<int>{-5});  // the show's callback never comes
}

TEST_F(AlphaAnimTest, ARequestThatChangesNothingCallsBackAtOnce) {
  anim->SetActive(true, false, Callback());  // shown and idle
  EXPECT_EQ(calledAt, std::vector<int>{0});
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(anim->AnimInProgress());
  Hide();
  anim->SetActive(false, false, Callback());  // hidden and idle
  EXPECT_EQ(calledAt, (std::vector<int>{0, 0}));
}

TEST_F(AlphaAnimTest, APanelUnderAnInactiveParentJumps) {
  Hide();
  root->SetActive(false);
  anim->SetActive(true, false, Callback());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(calledAt, std::vector<int>{0});
  EXPECT_EQ(shows, 2);  // once on switching on, once on the immediate path
}

TEST_F(AlphaAnimTest, ActiveReadsTheOwnSwitchUntilSet) {
  panel->SetActive(false);
  EXPECT_FALSE(anim->Active());
  anim->SetActive(true, true);
  EXPECT_TRUE(anim->Active());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(AlphaAnimTest, SwitchedOffMidFadeEndsTheFadeAndAnswersItsCallback) {
  anim->duration = 0.25f;
  Warm(0.0625f);
  anim->SetActive(false, false, Callback());  // start hiding a shown panel
  Frame(0.0625f);
  panel->SetActive(false);  // by something else
  EXPECT_FALSE(anim->AnimInProgress());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(calledAt, std::vector<int>{1});
  Hide();
  anim->SetActive(true, false, Callback());
  Frame(0.0625f);
  root->SetActive(false);  // a show cut short by the parent
  EXPECT_FALSE(anim->AnimInProgress());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(calledAt, (std::vector<int>{1, 2}));
  root->SetActive(true);
  Step(10);
  EXPECT_EQ(calledAt.size(), 2u);  // each answered once
  anim->SetActive(false, false, Callback());  // and the panel works on
  Step(20);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(calledAt.size(), 3u);
}

// Disabling only the component stops its fade too: the routine would otherwise run on and call
// back a second time.
TEST_F(AlphaAnimTest, DisablingTheComponentMidFadeStopsTheFade) {
  anim->duration = 0.25f;
  Hide();
  Warm(0.0625f);
  anim->SetActive(true, false, Callback());
  Frame(0.0625f);
  anim->SetEnabled(false);
  EXPECT_FALSE(anim->AnimInProgress());
  EXPECT_FALSE(anim->IsRoutineRunning("Anim"));
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(group->alpha, 1.0f);
  Step(20);
  EXPECT_EQ(calledAt, std::vector<int>{1});
}

TEST_F(AlphaAnimTest, AnImmediateRequestEndsARunningFade) {
  Warm();
  anim->SetActive(false);  // fading out
  Frame();
  anim->SetActive(true, true, Callback());
  EXPECT_FALSE(anim->AnimInProgress());
  Step(20);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(calledAt, std::vector<int>{1});
}

struct Probe : game::BaseObject {};

class BaseObjectTest : public foundation_testing::FoundationFixture {};

TEST_F(BaseObjectTest, PartsAreLookedUpOnceAndANoneIsKept) {
  engine::GameObject* object = engine::GameObject::Create("probe");
  auto* probe = object->AddComponent<Probe>();
  EXPECT_EQ(&probe->SceneObject(), object);
  EXPECT_EQ(&probe->Transform(), &object->GetTransform());
  EXPECT_EQ(probe->Collider(), nullptr);
  object->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(probe->Collider(), nullptr);  // the first answer stays
  auto* image = object->AddComponent<engine::Image>();
  EXPECT_EQ(probe->Image(), image);
  EXPECT_EQ(probe->PhysicsBody(), nullptr);
}

TEST_F(BaseObjectTest, DisableWhenEnabledSwitchesItsObjectOff) {
  engine::GameObject* object = engine::GameObject::Create("flash");
  object->AddComponent<game::DisableWhenEnabled>();
  EXPECT_FALSE(object->ActiveSelf());
  object->SetActive(true);
  EXPECT_FALSE(object->ActiveSelf());
}

struct Stored : game::StoringComponent {};

TEST_F(BaseObjectTest, StoringComponentFillsItsFieldsWhenCreated) {
  engine::GameObject* object = engine::GameObject::Create("stored");
  auto* collider = object->AddComponent<engine::BoxCollider>();
  auto* stored = object->AddComponent<Stored>();
  EXPECT_EQ(stored->transform.Get(), &object->GetTransform());
  EXPECT_EQ(stored->collider.Get(), collider);
  EXPECT_EQ(stored->renderer.Get(), nullptr);
  EXPECT_EQ(stored->physicsBody.Get(), nullptr);
}

}  // namespace

namespace {

TEST_F(AlphaAnimTest, ThePanelFindsTheNearestScreensRootAmongItsParentsAgainOnceItIsGone) {
  game::UserInterface::ResetForTests();
  engine::GameObject* screens = engine::GameObject::Create("UI");
  auto* rootInterface = screens->AddComponent<game::UserInterface>();
  engine::GameObject* window = engine::GameObject::Create("window", &screens->GetTransform());
  auto* deep = engine::GameObject::Create("deep", &window->GetTransform())->AddComponent<RootedPanel>();
  auto* loose = engine::GameObject::Create("loose")->AddComponent<RootedPanel>();
  EXPECT_EQ(deep->Root(), rootInterface);
  EXPECT_EQ(loose->Root(), nullptr);

  // Once the root is gone the next read looks again.
  engine::DestroyImmediate(rootInterface);
  EXPECT_EQ(deep->Root(), nullptr);
  game::UserInterface::ResetForTests();
  engine::GameObject* next = engine::GameObject::Create("UI2");
  auto* nextInterface = next->AddComponent<game::UserInterface>();
  window->GetTransform().SetParent(&next->GetTransform());
  EXPECT_EQ(deep->Root(), nextInterface);
  game::UserInterface::ResetForTests();
}

}  // namespace
