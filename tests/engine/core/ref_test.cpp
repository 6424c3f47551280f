/*
 * Checks that references and ids find an object while it lives and read null afterwards, even when
 * its slot has been reused or its engine replaced. An id pairs a slot with a generation, and a
 * lookup succeeds only if both match. The fixture tests destroy objects and step a frame to free
 * their slots before looking again. The tests at the end make their own engines, one after the
 * other, because they check what happens across an engine's lifetime.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

struct Part : Component {};
struct SpecialPart : Part {};

TEST(RefAssumptions, IsASmallTrivialValue) {
  // Trivially copyable means that a reference can be copied freely without registering with its
  // target, so the target cannot clear it; reading null has to come from the lookup.
  static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
  static_assert(std::is_trivially_copyable_v<engine::ObjectId>);
  static_assert(sizeof(Ref<GameObject>) == 8);
  // A reference converts implicitly towards the base type only, as a plain pointer does.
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
  // Destroys the component alone; the object and the rest of its components stay.
  engine::Destroy(partRef.Get());
  Step();
  EXPECT_FALSE(partRef);
  EXPECT_EQ(object->GetComponent<Part>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(object));
}

TEST_F(RefTest, StaleReferenceNeverMatchesALaterObjectInTheSameSlot) {
  Ref<GameObject> first = GameObject::Create("first");
  engine::Destroy(first.Get());
  // Frees the slot, so that the next object created can take it.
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
    // The generation is that of a live object, so the slot alone must cause the miss.
    EXPECT_EQ(engine::LookUpObject({slot, id.generation}), nullptr);
  }
  // The table grows past the room it had; earlier ids still find their objects, the newest is
  // found and the slot after it is still past the end.
  GameObject* last = nullptr;
  for (int i = 0; i < 5000; ++i) last = GameObject::Create("more");
  EXPECT_EQ(engine::LookUpObject(id), object);
  // The transform is a component with an id of its own, made after its object, so it holds the
  // newest slot. One past it tests the exact end of the grown table.
  const engine::ObjectId lastId = last->GetTransform().Id();
  EXPECT_EQ(engine::LookUpObject(lastId), &last->GetTransform());
  EXPECT_EQ(engine::LookUpObject({lastId.slot + 1, lastId.generation}), nullptr);
}

TEST_F(RefTest, ReusedSlotsAnswerOnlyTheirPresentObject) {
  // Components and objects free their slots at the end of the frame; the next ones created take
  // them again, each with a new generation.
  std::vector<GameObject*> gone;
  std::vector<Ref<Part>> goneParts;
  for (int i = 0; i < 4; ++i) {
    gone.push_back(GameObject::Create("gone"));
    goneParts.emplace_back(gone.back()->AddComponent<Part>());
  }
  std::vector<engine::ObjectId> goneIds;
  // The ids are copied out now because the object pointers dangle after the Step.
  for (GameObject* object : gone) goneIds.push_back(object->Id());
  for (GameObject* object : gone) engine::Destroy(object);
  Step();
  std::vector<GameObject*> later;
  for (int i = 0; i < 4; ++i) later.push_back(GameObject::Create("later"));
  for (std::size_t i = 0; i < goneIds.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::LookUpObject(goneIds[i]), nullptr);
    EXPECT_FALSE(goneParts[i]);
  }
  for (GameObject* object : later) {
    EXPECT_EQ(engine::LookUpObject(object->Id()), object);
    // The same slot with another generation, older or newer, reads null.
    for (const std::uint32_t generation : {object->Id().generation - 1u, object->Id().generation + 1u})
      EXPECT_EQ(engine::LookUpObject({object->Id().slot, generation}), nullptr);
  }
}

TEST_F(RefTest, LookupsFindComponentsOnChildrenAndParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", &root->GetTransform());
  auto* special = child->AddComponent<SpecialPart>();
  EXPECT_EQ(root->GetComponentInChildren<Part>(), special);
  // The search upwards starts at the object itself, so the child finds its own component.
  EXPECT_EQ(child->GetComponentInParent<SpecialPart>(), special);
  EXPECT_EQ(root->GetComponent<Part>(), nullptr);
  child->SetActive(false);
  // The child is off from here on: searches skip inactive objects unless passed true, while the
  // transform's Find below still returns the child.
  EXPECT_EQ(root->GetComponentInChildren<Part>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Part>(true), special);
  EXPECT_EQ(engine::FindObjectOfType<SpecialPart>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<SpecialPart>(true), special);
  EXPECT_EQ(root->GetTransform().Find("child"), &child->GetTransform());
}

}  // namespace

namespace {

TEST(RefAcrossEngines, AReferenceFromAnEarlierEngineNeverMatchesALaterObject) {
  // The log is shared by the whole process, so the echo is switched back on at the end for the
  // tests that follow.
  engine::Log::Instance().SetEcho(false);
  Ref<GameObject> stale;
  {
    // The block ends this engine before the second one is made. Both objects are the first created
    // in their engine, so their ids would be equal if generations began again with each engine.
    engine::Engine first;
    stale = GameObject::Create("first");
  }
  engine::Engine second;
  GameObject* fresh = GameObject::Create("second");
  EXPECT_FALSE(stale);
  EXPECT_NE(stale.Id(), fresh->Id());
  // Lookups read the engine live now.
  EXPECT_EQ(engine::LookUpObject(fresh->Id()), fresh);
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
  // No engine is live at this point, so the lookup must cope with having no table to read.
  EXPECT_EQ(engine::LookUpObject(id), nullptr);
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
