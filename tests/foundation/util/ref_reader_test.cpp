#include <gtest/gtest.h>

#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/ref_reader.hpp"

namespace {

using engine::GameObject;
using engine::Ref;

class RefReaderTest : public foundation_testing::FoundationFixture {};

// The reader resolves each reference as Ref::Get does: a live object, nothing, an object destroyed
// at once, one destroyed at the end of the frame (still there until then), and an object whose
// slot a newer object took over; with no live engine every reference reads null.
TEST_F(RefReaderTest, ResolvesEachReferenceAsRefGetDoes) {
  GameObject* live = GameObject::Create("Live");
  GameObject* gone = GameObject::Create("Gone");
  GameObject* later = GameObject::Create("Later");
  GameObject* replaced = GameObject::Create("Replaced");
  const Ref<GameObject> refs[] = {live, nullptr, gone, later, replaced};
  engine::Engine::Current().DestroyImmediate(gone);
  engine::Engine::Current().Destroy(later);
  engine::Engine::Current().DestroyImmediate(replaced);
  GameObject* newcomer = GameObject::Create("Newcomer");
  const game::RefReader reader;
  for (const Ref<GameObject>& ref : refs) EXPECT_EQ(reader.Get(ref), ref.Get());
  EXPECT_EQ(reader.Get(refs[0]), live);
  EXPECT_EQ(reader.Get(refs[3]), later);
  EXPECT_EQ(reader.Get(refs[2]), nullptr);
  EXPECT_EQ(reader.Get(refs[4]), nullptr);
  EXPECT_EQ(reader.Get(Ref<GameObject>(newcomer)), newcomer);

  const engine::ObjectTable* table = engine::ObjectTable::Live();
  engine::ObjectTable::SetLive(nullptr);
  const game::RefReader withoutEngine;
  const GameObject* seen = withoutEngine.Get(refs[0]);
  engine::ObjectTable::SetLive(table);
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
