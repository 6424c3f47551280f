#include <gtest/gtest.h>

#include <type_traits>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

struct Part : Component {};
struct SpecialPart : Part {};

TEST(RefAssumptions, IsASmallTrivialValue) {
  static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
  static_assert(std::is_trivially_copyable_v<engine::ObjectId>);
  static_assert(sizeof(Ref<GameObject>) == 8);
  static_assert(std::is_convertible_v<Ref<SpecialPart>, Ref<Part>>);
  static_assert(!std::is_convertible_v<Ref<Part>, Ref<SpecialPart>>);
  EXPECT_TRUE(engine::ObjectId{}.IsNull());
}

using RefTest = testing_support::SceneFixture;

TEST_F(RefTest, ReadsNullAfterDestroyAtEndOfFrame) {
  GameObject* object = GameObject::Create("target");
  Ref<GameObject> objectRef = object;
  Ref<Part> partRef = object->AddComponent<Part>();
  engine::Destroy(object);
  EXPECT_TRUE(objectRef);  // destruction waits for the end of the frame
  EXPECT_TRUE(partRef);
  Step();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(partRef);
  EXPECT_TRUE(objectRef == nullptr);
}

TEST_F(RefTest, DestroyedComponentReadsNullWhileItsObjectLives) {
  GameObject* object = GameObject::Create("holder");
  Ref<Part> partRef = object->AddComponent<Part>();
  engine::Destroy(partRef.Get());
  Step();
  EXPECT_FALSE(partRef);
  EXPECT_EQ(object->GetComponent<Part>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(object));
}

TEST_F(RefTest, StaleReferenceNeverMatchesALaterObjectInTheSameSlot) {
  Ref<GameObject> first = GameObject::Create("first");
  engine::Destroy(first.Get());
  Step();
  Ref<GameObject> second = GameObject::Create("second");
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(first == second);
}

TEST_F(RefTest, IdsOutsideTheTableReadNull) {
  GameObject* object = GameObject::Create("target");
  const engine::ObjectId id = object->Id();
  EXPECT_EQ(engine::LookUpObject(id), object);
  // The slot wraps round to the largest index for a null id: every one of these misses.
  for (const std::uint32_t slot : {0u, id.slot + 100000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(engine::LookUpObject({slot, id.generation}), nullptr);
  }
  // The table grows past the room it had; earlier ids still find their objects.
  for (int i = 0; i < 5000; ++i) GameObject::Create("more");
  EXPECT_EQ(engine::LookUpObject(id), object);
}

TEST_F(RefTest, LookupsFindComponentsOnChildrenAndParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->GetTransform());
  auto* special = child->AddComponent<SpecialPart>();
  EXPECT_EQ(root->GetComponentInChildren<Part>(), special);
  EXPECT_EQ(child->GetComponentInParent<SpecialPart>(), special);
  EXPECT_EQ(root->GetComponent<Part>(), nullptr);
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Part>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Part>(true), special);
  EXPECT_EQ(engine::FindObjectOfType<SpecialPart>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<SpecialPart>(true), special);
  EXPECT_EQ(root->GetTransform().Find("child"), &child->GetTransform());
}

}  // namespace

namespace {

TEST(RefAcrossEngines, AReferenceFromAnEarlierEngineNeverMatchesALaterObject) {
  engine::Log::Instance().SetEcho(false);
  Ref<GameObject> stale;
  {
    engine::Engine first;
    stale = GameObject::Create("first");
  }
  engine::Engine second;
  GameObject* fresh = GameObject::Create("second");
  EXPECT_FALSE(stale);
  EXPECT_NE(stale.Id(), fresh->Id());
  engine::Log::Instance().SetEcho(true);
}

TEST(RefAcrossEngines, ReadsNullOnceItsEngineIsGone) {
  engine::Log::Instance().SetEcho(false);
  engine::ObjectId id;
  {
    engine::Engine host;
    id = GameObject::Create("gone")->Id();
    EXPECT_NE(engine::LookUpObject(id), nullptr);
    EXPECT_TRUE(Ref<GameObject>(static_cast<GameObject*>(engine::LookUpObject(id))));
  }
  EXPECT_EQ(engine::LookUpObject(id), nullptr);
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
