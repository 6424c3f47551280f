#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;

std::vector<std::string>* journal = nullptr;

void Note(const Component& component, const char* hook) { journal->push_back(component.Name() + "." + hook); }

struct Starter : Component {
  void Start() override { Note(*this, "Start"); }
};
struct EarlyStarter : Starter {
  static constexpr int kExecutionOrder = -5;
};
// Adds a component to its own object from Start: that one starts in the same pass.
struct StartAdder : Starter {
  void Start() override {
    Starter::Start();
    GetGameObject().AddComponent<EarlyStarter>();
  }
};
struct OnUpdate : Component {
  void Update() override { Note(*this, "Update"); }
};
struct OnFixedUpdate : Component {
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
};
struct OnLateUpdate : Component {
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class EngineListsTest : public testing_support::SceneFixture {
 protected:
  EngineListsTest() { journal = &lines; }
  ~EngineListsTest() override { journal = nullptr; }

  std::vector<std::string> ObjectNames() const {
    std::vector<std::string> names;
    for (const auto& object : engine_->Objects()) names.push_back(object ? object->Name() : "<empty>");
    return names;
  }

  // One frame of one physics step.
  void Frame(int frames = 1) { Step(frames, engine::Clock::kDefaultFixedDeltaTime); }

  std::vector<std::string> lines;
};

// The object list keeps creation order and exactly the live objects through destruction at the
// end of the frame, at once, from teardown hooks and with objects made while others go.
TEST_F(EngineListsTest, TheObjectListHoldsTheLiveObjectsInCreationOrderThroughEveryKindOfDestruction) {
  struct TakesOtherAlong : Component {
    GameObject* other = nullptr;
    void OnDestroy() override {
      engine::DestroyImmediate(other);
      GameObject::Create("made in teardown");
    }
  };
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject::Create("b child", &b->GetTransform());
  GameObject* c = GameObject::Create("c");
  GameObject* d = GameObject::Create("d");
  GameObject* e = GameObject::Create("e");
  engine::Destroy(b);
  engine::Destroy(d);
  Step();
  EXPECT_EQ(ObjectNames(), (std::vector<std::string>{"a", "c", "e"}));
  engine::DestroyImmediate(a);
  EXPECT_EQ(ObjectNames(), (std::vector<std::string>{"c", "e"}));
  GameObject* f = GameObject::Create("f");
  // e takes c, listed before it, along: e's place moves while its own teardown runs.
  e->AddComponent<TakesOtherAlong>()->other = c;
  engine::Destroy(e);
  Step();
  EXPECT_EQ(ObjectNames(), (std::vector<std::string>{"f", "made in teardown"}));
  engine::DestroyImmediate(f);
  EXPECT_EQ(ObjectNames(), (std::vector<std::string>{"made in teardown"}));
  Host().Quit();
  EXPECT_TRUE(ObjectNames().empty());
  EXPECT_EQ(Host().LiveObjectCount(), 0u);
}

// Start runs in execution order, then creation order, whatever order components were queued
// in; one destroyed before its start is left out, one added from a Start starts in the same pass.
TEST_F(EngineListsTest, StartsRunInExecutionThenCreationOrderSkippingTheDestroyed) {
  auto* first = GameObject::Create("first")->AddComponent<Starter>();
  first->SetEnabled(false);
  Step();
  GameObject::Create("second")->AddComponent<Starter>();
  GameObject* gone = GameObject::Create("gone");
  gone->AddComponent<EarlyStarter>();
  GameObject::Create("early")->AddComponent<EarlyStarter>();
  GameObject::Create("adder")->AddComponent<StartAdder>();
  first->SetEnabled(true);  // queued last, made first
  engine::DestroyImmediate(gone);
  Step();
  EXPECT_EQ(lines, (std::vector<std::string>{"early.Start", "first.Start", "second.Start", "adder.Start",
                                             "adder.Start"}));
}

// Each per-frame hook list: switching a component off and on and destroying it, including a
// component switched back on by a teardown hook while its object goes.
TEST_F(EngineListsTest, HookListsFollowSwitchingAndDestructionForEveryHook) {
  struct SwitchesBackOn : Component {
    Component* other = nullptr;
    void OnDestroy() override {
      other->SetEnabled(false);
      other->SetEnabled(true);
    }
  };
  const auto make = [](GameObject* object, int hook) -> Component* {
    if (hook == 0) return object->AddComponent<OnUpdate>();
    if (hook == 1) return object->AddComponent<OnFixedUpdate>();
    return object->AddComponent<OnLateUpdate>();
  };
  const char* hooks[] = {"Update", "FixedUpdate", "LateUpdate"};
  for (int hook = 0; hook < 3; ++hook) {
    SCOPED_TRACE(hooks[hook]);
    lines.clear();
    GameObject* object = GameObject::Create("o");
    Component* component = make(object, hook);
    GameObject* revived = GameObject::Create("revived");
    revived->AddComponent<SwitchesBackOn>()->other = make(revived, hook);
    const std::string called = std::string("o.") + hooks[hook];
    const std::string revivedCalled = std::string("revived.") + hooks[hook];
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{called, revivedCalled}));
    component->SetEnabled(false);
    lines.clear();
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{revivedCalled}));
    component->SetEnabled(true);
    object->SetActive(false);
    object->SetActive(true);
    engine::Destroy(revived);
    lines.clear();
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{called, revivedCalled}));
    engine::Destroy(object);
    lines.clear();
    Frame(2);
    EXPECT_EQ(lines, (std::vector<std::string>{called}));
  }
}

// Components that take a hook, added from that hook while its list is walked (many, so the list
// must make room): the walk goes on over the components it started with, and the new ones join
// from the next frame.
TEST_F(EngineListsTest, ComponentsAddedDuringAWalkJoinFromTheNextFrame) {
  struct Multiplier : Component {
    int adds = 0;
    void Update() override {
      Note(*this, "Update");
      for (; adds < 100; ++adds) GameObject::Create("added")->AddComponent<OnUpdate>();
    }
  };
  GameObject::Create("before")->AddComponent<OnUpdate>();
  GameObject::Create("multiplier")->AddComponent<Multiplier>();
  GameObject::Create("after")->AddComponent<OnUpdate>();
  Step();
  EXPECT_EQ(lines, (std::vector<std::string>{"before.Update", "multiplier.Update", "after.Update"}));
  lines.clear();
  Step();
  std::vector<std::string> expected{"before.Update", "multiplier.Update", "after.Update"};
  expected.insert(expected.end(), 100, "added.Update");
  EXPECT_EQ(lines, expected);
}

}  // namespace
