/*
 * Drives an engine host frame by frame and checks how scenes replace each other, when startup
 * hooks run, how named messages spread and how templates become objects. The fixture registers two
 * small scenes for each test; Start builds the first one at once, while LoadScene only leaves a
 * request that the next Step carries out. Refused requests throw nothing: they leave the state as
 * it was and write an error to the fixture's log, which the tests search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

struct Marker : Component {};

// Keeps the arguments in order of arrival. The handler captures this, so it must not be called
// once the component is gone. The tests send right after AddComponent, without a Step, so they
// rely on Awake having registered it by then.
struct Receiver : Component {
  std::vector<std::string> got;
  void Awake() override {
    // The view is copied into a string of its own, so the list stays valid after the sender's text
    // is gone.
    RegisterMessage("Hit", [this](std::string_view argument) { got.emplace_back(argument); });
  }
};

class SceneTest : public testing_support::SceneFixture {
 protected:
  // Each scene leaves one object with a name of its own, so a Find by name tells which scene has
  // been built.
  SceneTest() {
    Host().RegisterScene("Menu", [] { GameObject::Create("menu-object")->AddComponent<Marker>(); });
    Host().RegisterScene("Game", [] { GameObject::Create("game-object")->AddComponent<Marker>(); });
  }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  Host().Start("Menu");
  // A Ref turns false when its object is destroyed. A plain pointer would dangle after the load
  // and could not be tested.
  Ref<GameObject> menuObject = GameObject::Find("menu-object");
  GameObject* survivor = GameObject::Create("survivor");
  // Only the parent is marked to survive below; the child must come through the load because it
  // hangs under it.
  GameObject::Create("survivor-child", &survivor->GetTransform());
  engine::DontDestroyOnLoad(survivor);
  std::vector<std::string> loaded;
  // Added after Start, so the list leaves out the load of "Menu" and must hold "Game" alone.
  Host().sceneLoaded.Add([&](const std::string& name) { loaded.push_back(name); });

  Host().LoadScene("Game");
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");  // code after the request still runs in the old scene
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Game");
  EXPECT_FALSE(menuObject);
  EXPECT_NE(GameObject::Find("game-object"), nullptr);
  EXPECT_NE(GameObject::Find("survivor"), nullptr);
  EXPECT_NE(GameObject::Find("survivor-child"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

// A created scene holds the roots moved into it and is unloaded, objects and all, by the next
// scene load.
TEST_F(SceneTest, ACreatedSceneHoldsMovedRootsUntilTheNextLoad) {
  Host().Start("Menu");
  const int scene = Host().CreateScene("Side");
  EXPECT_TRUE(Host().IsSceneLoaded(scene));
  EXPECT_FALSE(Host().IsSceneLoaded(0)) << "the survivors' scene is no loaded scene";
  EXPECT_TRUE(Host().RootObjectsOf(scene).empty());
  // Creating a scene does not make it the active one, so the root has to be moved into it by hand.
  GameObject* root = GameObject::Create("side-root");
  GameObject* child = GameObject::Create("side-child", &root->GetTransform());
  Host().MoveObjectToScene(child, scene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MoveObjectToScene needs a root object")) << "a child stays with its root";
  Host().MoveObjectToScene(root, scene);
  EXPECT_EQ(Host().RootObjectsOf(scene), (std::vector<GameObject*>{root}));
  // The child was never moved itself; it reports the new scene because its root is there.
  EXPECT_EQ(child->SceneName(), "Side");
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");
  Ref<GameObject> moved = root;
  Host().LoadScene("Game");
  Step();
  EXPECT_FALSE(moved);
  EXPECT_FALSE(Host().IsSceneLoaded(scene));
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheLoadedOneStays) {
  Host().Start("Menu");
  Host().LoadScene("Nowhere");
  // The name is checked after a full frame, since a request that had been accepted would show no
  // sooner.
  Step();
  EXPECT_EQ(Host().ActiveSceneName(), "Menu");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene \"Nowhere\" is not registered"));
}

TEST_F(SceneTest, StartupHooksRunAroundTheFirstScene) {
  std::vector<std::string> order;
  // The hooks are added in the reverse of the order they must run in, so the expected order can
  // come from their stages alone. This one also looks for the scene's object, which proves that
  // the scene is already built when it runs.
  Host().AddStartupHook(engine::StartupHook::AfterFirstScene,
                        [&] { order.push_back(GameObject::Find("menu-object") ? "after:loaded" : "after:empty"); });
  Host().AddStartupHook(engine::StartupHook::BeforeFirstScene, [&] { order.push_back("before"); });
  Host().AddStartupHook(engine::StartupHook::AfterCodeLoad, [&] { order.push_back("code"); });
  Host().Start("Menu");
  EXPECT_EQ(order, (std::vector<std::string>{"code", "before", "after:loaded"}));
}

TEST_F(SceneTest, MessagesByNameReachEveryRegisteredComponent) {
  GameObject* root = GameObject::Create("root");
  auto* own = root->AddComponent<Receiver>();
  auto* second = root->AddComponent<Receiver>();
  root->AddComponent<Marker>();  // no receiver: nothing fails
  auto* child = GameObject::Create("child", &root->GetTransform())->AddComponent<Receiver>();

  // SendMessage stays on the object and reaches both of its receivers; BroadcastMessage goes down
  // to the child as well. So the root's components get "once" and "all", the child's only "all".
  root->SendMessage("Hit", "once");
  root->BroadcastMessage("Hit", "all");
  // No component has registered this name, which is no error: the log count below must stay at
  // zero.
  root->SendMessage("Missing");
  EXPECT_EQ(own->got, (std::vector<std::string>{"once", "all"}));
  EXPECT_EQ(second->got, (std::vector<std::string>{"once", "all"}));
  EXPECT_EQ(child->got, (std::vector<std::string>{"all"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneTest, TemplatesBuildWholeBeforeTheirCreationHooksRun) {
  // Added before Marker in the template, so an Awake run straight from AddComponent would find no
  // sibling. The flag is true only if Awake waits until the builder has returned.
  struct NeedsSibling : Component {
    bool sawMarker = false;
    void Awake() override { sawMarker = GetGameObject().GetComponent<Marker>() != nullptr; }
  };
  Host().GetResources().RegisterTemplate("Things/Pair", [] {
    GameObject* root = GameObject::Create("Pair");
    root->AddComponent<NeedsSibling>();
    root->AddComponent<Marker>();
    return root;
  });
  GameObject* copy = engine::Instantiate("Things/Pair", engine::Vector3{1, 2, 3}, engine::Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Pair(Clone)");
  EXPECT_TRUE(copy->GetComponent<NeedsSibling>()->sawMarker);
  EXPECT_EQ(copy->GetTransform().Position(), (engine::Vector3{1, 2, 3}));
  // Copying a live object keeps the path of the template it came from, not the name "Pair(Clone)".
  GameObject* again = engine::Instantiate(*copy, engine::Vector3{}, engine::Quaternion::Identity());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->TemplateName(), "Things/Pair");
  EXPECT_EQ(engine::Instantiate("Things/None"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no template \"Things/None\""));
}

}  // namespace
