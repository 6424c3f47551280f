#include <gtest/gtest.h>

#include "support/scene_fixture.hpp"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// A small hierarchy with an interface beside the component base, and a class reached twice.
struct Touchable {
  virtual ~Touchable() = default;
  virtual int Touch() = 0;
};
struct Vehicle : Component {};
struct Car : Vehicle, Touchable {
  int Touch() override { return 7; }
};
struct Van final : Car {};
struct Sign : Component, Touchable {
  int Touch() override { return 3; }
};
struct Tagged {
  virtual ~Tagged() = default;
};
struct Left : Tagged {};
struct Right : Tagged {};
struct Twice : Component, Left, Right {};  // Tagged is an ambiguous base: no answer, as dynamic_cast

using ComponentTypeTest = testing_support::SceneFixture;

TEST_F(ComponentTypeTest, LookupsAnswerThroughBaseClassesAndInterfaces) {
  GameObject* object = GameObject::Create("street");
  auto* sign = object->AddComponent<Sign>();
  auto* van = object->AddComponent<Van>();
  auto* car = object->AddComponent<Car>();
  // Asked twice: the first answer is learnt, the second read back, and both must agree.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(object->GetComponent<Vehicle>(), van);
    EXPECT_EQ(object->GetComponent<Car>(), van);
    EXPECT_EQ(object->GetComponent<Van>(), van);
    EXPECT_EQ(object->GetComponent<Sign>(), sign);
    // The interface sits at another offset in each class; the pointer must be the right one.
    EXPECT_EQ(object->GetComponent<Touchable>(), static_cast<Touchable*>(sign));
    const std::vector<Touchable*> touchables = object->GetComponents<Touchable>();
    ASSERT_EQ(touchables.size(), 3u);
    EXPECT_EQ(touchables[1], static_cast<Touchable*>(van));
    EXPECT_EQ(touchables[2], static_cast<Touchable*>(car));
    EXPECT_EQ(touchables[0]->Touch() + touchables[1]->Touch() + touchables[2]->Touch(), 17);
    EXPECT_EQ(object->GetComponents<Vehicle>(), (std::vector<Vehicle*>{van, car}));
    EXPECT_EQ(object->GetComponent<engine::Transform>(), &object->GetTransform());
    EXPECT_EQ(object->GetComponent<Component>(), &object->GetTransform());
    EXPECT_EQ(object->GetComponent<const Sign>(), sign);
  }
}

TEST_F(ComponentTypeTest, AmbiguousAndUnrelatedTypesAreNotFound) {
  GameObject* object = GameObject::Create("twice");
  auto* twice = object->AddComponent<Twice>();
  EXPECT_EQ(object->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(object->GetComponent<Left>(), static_cast<Left*>(twice));
  EXPECT_EQ(object->GetComponent<Vehicle>(), nullptr);
  EXPECT_EQ(object->GetComponent<Touchable>(), nullptr);
}

TEST_F(ComponentTypeTest, ObjectsAsTypesFollowTheirKind) {
  GameObject* object = GameObject::Create("kinds");
  auto* car = object->AddComponent<Car>();
  EXPECT_EQ(engine::ObjectAs<Vehicle>(car), car);
  EXPECT_EQ(engine::ObjectAs<Car>(object), nullptr);  // a scene object is no component
  EXPECT_EQ(engine::ObjectAs<GameObject>(object), object);
  EXPECT_EQ(engine::ObjectAs<Sign>(car), nullptr);
  EXPECT_EQ(engine::ObjectAs<engine::Transform>(&object->GetTransform()), &object->GetTransform());
  EXPECT_TRUE(object->IsGameObject());
  EXPECT_TRUE(object->GetTransform().IsTransform() && object->GetTransform().IsComponent());
  EXPECT_TRUE(car->IsComponent() && !car->IsTransform() && !car->IsGameObject());
  // A stale id resolves to nothing, whatever type is asked for.
  const Ref<Car> stale = car;
  engine::Destroy(car);
  Step();
  EXPECT_EQ(engine::ObjectAs<Car>(engine::LookUpObject(stale.Id())), nullptr);
}

// Ids of classes first seen after a lookup table was sized still find their answers.
template <int N>
struct Late : Vehicle {};

TEST_F(ComponentTypeTest, ClassesAddedAfterTheFirstLookupAreFound) {
  GameObject* object = GameObject::Create("late");
  object->AddComponent<Car>();
  ASSERT_NE(object->GetComponent<Vehicle>(), nullptr);
  auto* a = GameObject::Create("a")->AddComponent<Late<1>>();
  auto* b = GameObject::Create("b")->AddComponent<Late<2>>();
  auto* c = GameObject::Create("c")->AddComponent<Late<3>>();
  EXPECT_EQ(a->GetGameObject().GetComponent<Vehicle>(), a);
  EXPECT_EQ(b->GetGameObject().GetComponent<Vehicle>(), b);
  EXPECT_EQ(c->GetGameObject().GetComponent<Touchable>(), nullptr);
  EXPECT_EQ(c->GetGameObject().GetComponentInParent<Vehicle>(), c);
}

}  // namespace
