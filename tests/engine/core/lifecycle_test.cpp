/*
 * Checks the order in which components receive their hooks as objects are created, switched,
 * stepped and destroyed. Recorder and its subclasses append a line for each hook to the journal,
 * which the fixture points at its own vector, and the tests compare that vector with the exact
 * sequence they expect. Creation and switching run their hooks at once, while starts, updates and
 * queued destruction wait for a Step. Several tests therefore clear the lines after the setup, to
 * look at the frame alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;

// Set by the fixture's constructor to its own lines, so components need no reference to the test.
// Recorder writes through it without a check, so it must be set before a Recorder receives a hook.
std::vector<std::string>* journal = nullptr;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { journal->push_back(Name() + "." + hook); }
};

// Creates a child object from inside its own creation hook.
class Spawner : public Recorder {
 public:
  // The two notes bracket the nested creation: the spawned component's Awake and OnEnable must
  // appear between them, which shows they run inside the AddComponent call and are not queued.
  void Awake() override {
    Recorder::Awake();
    GameObject::Create("spawned")->AddComponent<Recorder>();
    Note("AwakeDone");
  }
};

// Counts, when it wakes, the active components below it.
class ChildCounter : public Recorder {
 public:
  void Awake() override {
    Recorder::Awake();
    // The search begins at this component's own object, and ChildCounter is itself a Recorder, so
    // the count includes it: one active child gives "found 2".
    journal->push_back("found " + std::to_string(GetGameObject().GetComponentsInChildren<Recorder>().size()));
  }
};

class Early : public Recorder {
 public:
  // Lower orders run first, so this component starts and updates ahead of a plain Recorder even
  // when it was created later.
  static constexpr int kExecutionOrder = -10;
};

class LifecycleTest : public testing_support::SceneFixture {
 protected:
  LifecycleTest() { journal = &lines; }
  ~LifecycleTest() override { journal = nullptr; }
  std::vector<std::string> lines;
};

TEST_F(LifecycleTest, HelloScene) {
  // The smallest use of the engine: a scene with one object, started and stepped.
  Host().RegisterScene("Hello", [] { GameObject::Create("hello")->AddComponent<Recorder>(); });
  Host().Start("Hello");
  Step(2);
  // Start runs once, in the first of the two frames and before that frame's Update; the second
  // frame adds just an Update.
  EXPECT_EQ(lines, (std::vector<std::string>{"hello.Awake", "hello.OnEnable", "hello.Start", "hello.Update",
                                             "hello.Update"}));
}

TEST_F(LifecycleTest, SceneObjectsAreAllCreatedBeforeAnyStartAndNestedCreationRunsAtOnce) {
  Host().RegisterScene("S", [] {
    GameObject::Create("a")->AddComponent<Recorder>();
    GameObject::Create("b")->AddComponent<Spawner>();
  });
  Host().Start("S");
  Step();
  // The spawned component is enabled before b, whose Awake is still running, yet it starts after
  // b. Starts and updates follow the order in which the components were created, not the order in
  // which they were enabled.
  EXPECT_EQ(lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "spawned.Awake", "spawned.OnEnable",
                                             "b.AwakeDone", "b.OnEnable", "a.Start", "b.Start", "spawned.Start",
                                             "a.Update", "b.Update", "spawned.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAndStartsOnlyWhenSwitchedOn) {
  GameObject* object = GameObject::Create("off");
  object->SetActive(false);
  object->AddComponent<Recorder>();
  Step(3);
  EXPECT_TRUE(lines.empty());
  object->SetActive(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
  // Switching on gave the first two lines at once; this frame adds Start at index 2 and then
  // Update as the last line.
  Step();
  EXPECT_EQ(lines.back(), "off.Update");
  EXPECT_EQ(lines[2], "off.Start");
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  child->AddComponent<Recorder>();
  parent->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  Step();
  // The parent went off before the first frame, so the child has neither Start nor Update here.
  // Its own active flag stayed true, which is why switching the parent on is enough to bring it
  // back.
  EXPECT_EQ(lines, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.OnDisable"}));
  parent->SetActive(true);
  Step();
  EXPECT_EQ(lines.back(), "child.Update");
}

TEST_F(LifecycleTest, AnObjectWokenBySwitchingOnFindsItsActiveChildrenAndWakesFirst) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  parent->AddComponent<ChildCounter>();
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  // Created under an inactive parent, so it gets no Awake yet. The parent's Awake must still find
  // it later, which shows the search goes by active state and not by whether a component has
  // woken.
  child->AddComponent<Recorder>();
  GameObject* off = GameObject::Create("off", &child->GetTransform());
  off->SetActive(false);
  off->AddComponent<Recorder>();
  parent->SetActive(true);
  // Itself and the child; the switched-off grandchild stays out. Hooks run parent first.
  EXPECT_EQ(lines, (std::vector<std::string>{"parent.Awake", "found 2", "parent.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerOrdersFirst) {
  GameObject::Create("plain")->AddComponent<Recorder>();
  GameObject::Create("early")->AddComponent<Early>();
  // Drops the Awake and OnEnable lines, which ran during creation with plain first; the execution
  // order shows in the starts and updates below.
  lines.clear();
  Step();
  EXPECT_EQ(lines, (std::vector<std::string>{"early.Start", "plain.Start", "early.Update", "plain.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  auto* recorder = GameObject::Create("c")->AddComponent<Recorder>();
  // Switched off before its first frame, so Start is still owed. It then runs once the component
  // is enabled again, after OnEnable and before the first Update.
  recorder->SetEnabled(false);
  lines.clear();
  Step(2);
  EXPECT_TRUE(lines.empty());
  recorder->SetEnabled(true);
  Step();
  EXPECT_EQ(lines, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, DestructionHappensAtTheEndOfTheFrame) {
  GameObject* object = GameObject::Create("gone");
  object->AddComponent<Recorder>();
  GameObject::Create("child", &object->GetTransform())->AddComponent<Recorder>();
  Step();
  lines.clear();
  engine::Destroy(object);
  EXPECT_NE(GameObject::Find("gone"), nullptr);  // still there within the frame
  Step();
  // The object still gets its Update in the frame it is destroyed in. Teardown then goes through
  // the whole tree twice, parent first: each OnDisable comes before the first OnDestroy, so an
  // OnDestroy hook finds the tree already disabled.
  EXPECT_EQ(lines, (std::vector<std::string>{"gone.Update", "child.Update", "gone.OnDisable", "child.OnDisable",
                                             "gone.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("gone"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheOthersRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created first so that it updates first; the good component's Update then proves the frame went
  // on after the exception.
  GameObject::Create("bad")->AddComponent<Thrower>();
  GameObject::Create("good")->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update on \"bad\": boom"));
  EXPECT_EQ(lines.back(), "good.Update");
}

TEST_F(LifecycleTest, ApplicationNotificationsReachEveryComponentAndQuitDestroysAll) {
  struct Listener : Component {
    std::vector<std::string>* out = nullptr;
    void OnApplicationPause(bool paused) override { out->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
  };
  auto* listener = GameObject::Create("l")->AddComponent<Listener>();
  listener->out = &lines;
  Host().SetPaused(true);
  Host().SetPaused(false);
  // The quit notification must go out before the objects are destroyed, or the listener would be
  // gone and "quit" missing from the lines.
  Host().Quit();
  EXPECT_EQ(lines, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_EQ(Host().LiveObjectCount(), 0u);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, DestroyingAgainFromATeardownHookIsHarmless) {
  struct SelfDestroyer : Component {
    // Asks for the destruction that is already under way. If each call began the teardown again,
    // this hook would call itself without end; the child repeats the case for an object being
    // destroyed along with its parent.
    void OnDisable() override { engine::DestroyImmediate(&GetGameObject()); }
    void OnDestroy() override { engine::DestroyImmediate(&GetGameObject()); }
  };
  GameObject* object = GameObject::Create("twice");
  auto* destroyer = object->AddComponent<SelfDestroyer>();
  GameObject::Create("child", &object->GetTransform())->AddComponent<SelfDestroyer>();
  // A raw pointer could not be tested after the destruction; the reference can, and reads null.
  engine::Ref<SelfDestroyer> ref = destroyer;
  engine::DestroyImmediate(object);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_EQ(Host().LiveObjectCount(), 0u);
}

}  // namespace
