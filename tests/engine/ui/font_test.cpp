/*
 * Checks the lookup of built-in fonts: a known name gives one shared object, and an unknown name
 * gives null.
 */
#include <gtest/gtest.h>

#include "engine/ui/font.hpp"

namespace {

TEST(Font, TheBuiltInFontCoversItsScriptsOnly) {
  const auto arial = engine::Font::BuiltIn("Arial.ttf");
  // Stops the test on null, because the next lines dereference the pointer.
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial->Name(), "Arial.ttf");
  EXPECT_EQ(engine::Font::BuiltIn("Arial.ttf"), arial) << "one shared asset";
  for (char32_t present : {U'A', U'~', U'\u00E9', U'\u0416', U'\u03A9', U'\u20AC'}) EXPECT_TRUE(arial->HasCharacter(present));
  for (char32_t missing : {U'\t', U'\u007F', U'\u4E2D', U'\U0001F600'}) EXPECT_FALSE(arial->HasCharacter(missing));
  EXPECT_EQ(engine::Font::BuiltIn("Other.ttf"), nullptr);
}

}  // namespace
