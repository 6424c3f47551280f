/*
 * Exercises ObjectPoolManager and the per-template pools behind it: filling a pool, taking copies
 * out, giving them back, clearing everything and losing copies to destruction. The fixture builds
 * two template objects, and a test calls New for a template before Spawn can hand out its copies.
 * PoolOf then fetches the pool so that its counts can be compared after each call. A copy is tied
 * to its pool by the number in its IDTag, which is why the tests follow pool numbers closely.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/foundation_fixture.hpp"
#include "src/foundation/pool/id_tag.hpp"
#include "src/foundation/pool/object_pool_manager.hpp"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::ObjectPoolManager;

// Tests expect the first pool they make to have number 0, so pool state has to start afresh for
// each test.
class ObjectPoolTest : public foundation_testing::FoundationFixture {
 protected:
  ObjectPoolTest() {
    Host().GetResources().RegisterTemplate("Effects/Explosion", [] {
      GameObject* root = GameObject::Create("Explosion");
      GameObject::Create("Sparks", &root->GetTransform());
      return root;
    });
    Host().GetResources().RegisterTemplate("Effects/Puff", [] { return GameObject::Create("Puff"); });
    explosion = engine::Instantiate("Effects/Explosion");
    // The template is switched off before any pool exists. A copy made later by Spawn keeps that
    // switch, and the check on the sixth copy relies on it; puff is left on.
    explosion->SetActive(false);
    puff = engine::Instantiate("Effects/Puff");
    parent = GameObject::Create("effects");
  }

  // Searches the manager's list for the pool whose template is this object. It returns a
  // reference, so a template without a pool throws, which fails the test at once.
  game::SceneObjectPool& PoolOf(const GameObject& object) {
    for (const auto& pool : ObjectPoolManager::ObjectList())
      if (pool->IsTemplate(object)) return *pool;
    throw std::runtime_error("no pool");
  }

  GameObject* explosion = nullptr;
  GameObject* puff = nullptr;
  GameObject* parent = nullptr;
};

TEST_F(ObjectPoolTest, NewPrePopulatesAndGrows) {
  ObjectPoolManager::New(explosion, 5, &parent->GetTransform(), false);
  game::SceneObjectPool& pool = PoolOf(*explosion);
  EXPECT_EQ(pool.ID(), 0);
  EXPECT_TRUE(pool.SetActiveRecursively());  // the template has a child
  EXPECT_EQ(pool.GetTotalCount(), 5);
  EXPECT_EQ(pool.GetAvailableCount(), 5);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 5);
  // Pre-made copies wait inactive under the given parent, already tagged with their pool's number.
  for (engine::Transform* copy : parent->GetTransform().Children()) {
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    EXPECT_EQ(copy->GetGameObject().GetComponent<game::IDTag>()->ID, 0);
  }
  ObjectPoolManager::New(explosion, 5, &parent->GetTransform(), false);
  EXPECT_EQ(pool.GetTotalCount(), 10);
  // The last argument decides what a repeated New does. With false the same pool grew from 5 to
  // 10; with true the request for 5 adds nothing because the pool exists.
  ObjectPoolManager::New(explosion, 5, &parent->GetTransform(), true);
  EXPECT_EQ(pool.GetTotalCount(), 10);
  ObjectPoolManager::New(puff, 2, nullptr, false);
  EXPECT_EQ(PoolOf(*puff).ID(), 1);
}

TEST_F(ObjectPoolTest, SpawnTakesFreeCopiesFirstThenMakesTaggedOnes) {
  EXPECT_EQ(ObjectPoolManager::Spawn(explosion, Vector3::Zero(), Quaternion::Identity()), nullptr);  // no pool yet
  ObjectPoolManager::New(explosion, 5, nullptr, false);
  game::SceneObjectPool& pool = PoolOf(*explosion);
  std::vector<GameObject*> taken;
  // Five spawns use up exactly the five pre-made copies, so the total stays at 5 while all of them
  // become active.
  for (int i = 0; i < 5; ++i) taken.push_back(ObjectPoolManager::Spawn(explosion, {1.0f, 2.0f, 3.0f}, Quaternion::Identity()));
  EXPECT_EQ(pool.GetTotalCount(), 5);
  EXPECT_EQ(pool.GetActiveCount(), 5);
  EXPECT_TRUE(taken[0]->ActiveSelf());
  // The child is checked by its own switch, which the root's state would not reveal. This pool
  // switches recursively because its template has a child.
  EXPECT_TRUE(taken[0]->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_EQ(taken[0]->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f}));

  // All five copies are out, so this call has to make one. It must carry the pool's number like
  // the others, or it could not be matched to its pool when given back.
  GameObject* sixth = ObjectPoolManager::Spawn(explosion, {4.0f, 0.0f, 0.0f}, Quaternion::Identity());
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(pool.GetTotalCount(), 6);
  EXPECT_EQ(sixth->GetComponent<game::IDTag>()->ID, pool.ID());
  EXPECT_FALSE(sixth->ActiveSelf());  // a new copy keeps the template's own switch

  // The overload that takes a Transform returns the copy's Transform. Nothing was given back in
  // between, so the total goes from 6 to 7.
  engine::Transform* byPlacement =
      ObjectPoolManager::Spawn(&explosion->GetTransform(), Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(byPlacement, nullptr);
  EXPECT_EQ(pool.GetTotalCount(), 7);
}

TEST_F(ObjectPoolTest, UnspawnReportsWhatThePoolDid) {
  ObjectPoolManager::New(explosion, 2, nullptr, false);
  GameObject* copy = ObjectPoolManager::Spawn(explosion, Vector3::Zero(), Quaternion::Identity());
  EXPECT_TRUE(ObjectPoolManager::Unspawn(copy));
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_FALSE(ObjectPoolManager::Unspawn(copy));  // already free: refused, and said so
  // One copy never taken plus one returned makes 2. Accepting the second return would list the
  // same object twice, and two later callers could be handed it.
  EXPECT_EQ(PoolOf(*explosion).GetAvailableCount(), 2);
  EXPECT_FALSE(ObjectPoolManager::Unspawn(puff));  // no tag: no log either
  EXPECT_EQ(log.Lines().size(), 0u);

  // A copy of another pool handed to this pool directly is not taken in.
  ObjectPoolManager::New(puff, 1, nullptr, false);
  GameObject* puffCopy = ObjectPoolManager::Spawn(puff, Vector3::Zero(), Quaternion::Identity());
  EXPECT_FALSE(PoolOf(*explosion).Unspawn(*puffCopy));
  EXPECT_EQ(PoolOf(*explosion).GetAvailableCount(), 2);
}

TEST_F(ObjectPoolTest, ClearForgetsThePoolsAndTheirNumbersAreNotReused) {
  ObjectPoolManager::New(explosion, 2, nullptr, false);
  GameObject* stale = ObjectPoolManager::Spawn(explosion, Vector3::Zero(), Quaternion::Identity());
  ObjectPoolManager::Clear();
  EXPECT_TRUE(ObjectPoolManager::ObjectList().empty());
  // Clear takes back copies that are still out by switching them off, but requests no destruction,
  // so the pointer remains usable below.
  EXPECT_FALSE(stale->ActiveSelf());  // given back and left in the scene
  EXPECT_FALSE(stale->IsDestroyRequested());

  ObjectPoolManager::New(puff, 1, nullptr, false);
  // Numbering goes on after Clear: the cleared pool had 0, so this one gets 1. If 0 were used
  // again, the stale explosion copy would match the puff pool and be handed out as a puff.
  EXPECT_EQ(PoolOf(*puff).ID(), 1);
  EXPECT_FALSE(ObjectPoolManager::Unspawn(stale));  // its pool is gone; no other pool takes it
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "no match 0"));
  EXPECT_EQ(PoolOf(*puff).GetAvailableCount(), 1);
}

TEST_F(ObjectPoolTest, CopiesDestroyedWithTheirSceneAreSkipped) {
  ObjectPoolManager::New(puff, 3, nullptr, false);
  game::SceneObjectPool& pool = PoolOf(*puff);
  std::vector<GameObject*> copies;
  // With false as second argument ForEach visits the three copies although none has been spawned;
  // the call with true at the end counts the two that are out.
  pool.ForEach([&](GameObject& copy) { copies.push_back(&copy); }, false);
  ASSERT_EQ(copies.size(), 3u);
  engine::Destroy(copies[1]);
  engine::Destroy(copies[2]);
  // Destroy takes effect during the Step. From here copies[1] and copies[2] must not be
  // dereferenced, and the pool counts 3 - 2 = 1.
  Step();
  EXPECT_EQ(pool.GetTotalCount(), 1);
  GameObject* first = ObjectPoolManager::Spawn(puff, Vector3::Zero(), Quaternion::Identity());
  EXPECT_EQ(first, copies[0]);
  // The one surviving copy is already out, so a new one is made and the total rises from 1 to 2.
  // The destroyed entries are neither returned nor counted.
  GameObject* fresh = ObjectPoolManager::Spawn(puff, Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, copies[0]);
  EXPECT_EQ(pool.GetTotalCount(), 2);
  int active = 0;
  pool.ForEach([&](GameObject&) { ++active; }, true);
  EXPECT_EQ(active, 2);
}

}  // namespace
