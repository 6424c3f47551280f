/*
 * Checks that a type registered under a system name can be found, created and asked for its fields
 * by that name. Former names are honoured only by the lookup made for them.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "src/framework/json/json_fields.hpp"
#include "src/framework/reflection/reflection_utility.hpp"

namespace framework {
namespace {

struct Widget {
  int size = 4;
  static void DescribeFields(FieldList<Widget>& f) { f.Add<&Widget::size>("size"); }
};

TEST(ReflectionUtility, FindsTypesByQualifiedAndFormerNames) {
  ScopedTypeRegistration registration;
  registration.Register<Widget>("Tests.Widget").FormerlyKnownAs("Tests.OldWidget");
  EXPECT_NE(ReflectionUtility::GetType("Tests.Widget"), nullptr);
  // The version, culture and key after the first comma do not affect the match.
  EXPECT_NE(ReflectionUtility::GetType("Tests.Widget, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"), nullptr);
  EXPECT_EQ(ReflectionUtility::GetType("Tests.OldWidget"), nullptr);
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.OldWidget"), ReflectionUtility::GetType("Tests.Widget"));
  auto widget = ReflectionUtility::CreateInstance("Tests.Widget");
  ASSERT_NE(widget, nullptr);
  // The instance comes back without its type, so the cast is right only because this name was
  // registered for Widget. The 4 is the member's default.
  EXPECT_EQ(static_cast<Widget*>(widget.get())->size, 4);
  EXPECT_EQ(ReflectionUtility::CreateInstance("Tests.Missing"), nullptr);
  EXPECT_EQ(ReflectionUtility::GetAllFieldsForType(*ReflectionUtility::GetType("Tests.Widget")).size(), 1u);

  engine::LogCapture capture;
  EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames("Tests.List`1[[Tests.Widget]]"), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Generic types names are required to have assembly name specified"));
}

}  // namespace
}  // namespace framework
