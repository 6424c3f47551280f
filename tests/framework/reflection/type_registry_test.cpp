/*
 * Checks what the type registry does when a registration repeats an earlier name, an earlier C++
 * type or both. An entry can be found by either key, so the two must stay in step: a full match
 * updates the entry in place, and a partial match removes the entries it conflicts with.
 */
#include <gtest/gtest.h>

#include "src/framework/reflection/type_registry.hpp"

namespace framework {
namespace {

struct Shape {
  virtual ~Shape() = default;
};
struct Solid {
  virtual ~Solid() = default;
};
// Has two polymorphic bases, so a Solid pointer to a Cube may differ in value from the Cube
// pointer.
struct Cube : Shape, Solid {};
struct Ball : Shape {};

TEST(TypeRegistry, SameNameAndTypeAgainKeepsOneRegistrationWithTheLatestDeclarations) {
  TypeRegistry registry;
  registry.RegisterInterface<Shape>("Tests.Shape");
  registry.RegisterInterface<Solid>("Tests.Solid");
  const TypeInfo* first = &registry.Register<Cube>("Tests.Cube").Base<Shape>().FailCoreInitializationOnServiceInitializationFail().Info();
  registry.Register<Ball>("Tests.Ball").Base<Shape>();
  const TypeInfo* second = &registry.Register<Cube>("Tests.Cube").Base<Solid>().Info();

  EXPECT_EQ(first, second);
  EXPECT_EQ(registry.Find("Tests.Cube"), second);
  EXPECT_EQ(registry.Find<Cube>(), second);
  // Shape, Solid, Cube and Ball; the second Cube registration adds no entry.
  ASSERT_EQ(registry.All().size(), 4u);
  EXPECT_EQ(registry.All()[2], second);  // keeps its place in the enumeration order
  // The later declarations replace the earlier ones instead of adding to them, so both this flag
  // and the Shape base are gone.
  EXPECT_FALSE(second->FailCoreInitializationOnServiceInitializationFail());
  EXPECT_TRUE(second->IsAssignableTo(typeid(Solid)));
  EXPECT_FALSE(second->IsAssignableTo(typeid(Shape)));
  EXPECT_EQ(registry.FullNameOfCppType("framework::(anonymous namespace)::Cube"), "Tests.Cube");
  auto cube = second->CreateAs<Solid>();
  EXPECT_NE(cube, nullptr);

  registry.Unregister("Tests.Cube");
  EXPECT_EQ(registry.Find<Cube>(), nullptr);
  EXPECT_EQ(registry.All().size(), 3u);
}

TEST(TypeRegistry, SharingOnlyTheNameOrOnlyTheTypeReplacesTheOldEntries) {
  TypeRegistry registry;
  registry.Register<Cube>("Tests.Cube");
  registry.Register<Ball>("Tests.Ball");
  registry.Register<Ball>("Tests.Cube");  // takes the name of one and the type of the other
  EXPECT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("Tests.Ball"), nullptr);
  EXPECT_EQ(registry.Find<Cube>(), nullptr);
  EXPECT_EQ(registry.Find("Tests.Cube"), registry.Find<Ball>());

  // The same type under a new name: the old name is dropped and the count stays at 1.
  registry.Register<Ball>("Tests.Sphere");
  EXPECT_EQ(registry.All().size(), 1u);
  EXPECT_EQ(registry.Find("Tests.Cube"), nullptr);
  EXPECT_EQ(registry.Find<Ball>()->FullName(), "Tests.Sphere");
}

}  // namespace
}  // namespace framework
