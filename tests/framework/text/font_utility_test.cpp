/*
 * Checks how text gets a font that can show it: which font is the default, which characters a font
 * is held to contain, and when a text makes the default replace the chosen font. The default lives
 * in static state of `FontUtility`, which the tests share, so the one that changes it clears it
 * again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "src/framework/text/font_utility.hpp"

namespace framework {
namespace {

// A font with the ASCII letters only.
std::shared_ptr<const engine::Font> LettersFont() {
  return std::make_shared<const engine::Font>("Letters", std::vector<engine::Font::Range>{{U'A', U'Z'}, {U'a', U'z'}, {U' ', U' '}});
}

TEST(FontUtility, TheDefaultFontIsTheBuiltInOneUntilSet) {
  ASSERT_NE(FontUtility::DefaultFont(), nullptr);
  EXPECT_EQ(FontUtility::DefaultFont()->Name(), "Arial.ttf");
  const auto letters = LettersFont();
  FontUtility::SetDefaultFont(letters);
  EXPECT_EQ(FontUtility::DefaultFont(), letters);
  // Null clears the stored default, so the letters-only font does not leak into later tests.
  FontUtility::SetDefaultFont(nullptr);
  EXPECT_EQ(FontUtility::DefaultFont()->Name(), "Arial.ttf") << "loaded again on the next use";
}

TEST(FontUtility, ControlAndSpacingCharactersAlwaysCount) {
  const auto letters = LettersFont();
  // These count as present even without a font, while the plain letter `q` further down needs one.
  for (char32_t always : {U'\t', U'\n', U'\r', U'\u007F', U'\u00A0', U'\u2019'}) {
    EXPECT_TRUE(FontUtility::FontHasCharacter(letters.get(), always));
    EXPECT_TRUE(FontUtility::FontHasCharacter(nullptr, always));
  }
  EXPECT_TRUE(FontUtility::FontHasCharacter(letters.get(), U'q'));
  EXPECT_FALSE(FontUtility::FontHasCharacter(letters.get(), U'7'));
  EXPECT_FALSE(FontUtility::FontHasCharacter(nullptr, U'q'));
}

TEST(FontUtility, ValidateTextFallsBackAtTheFirstMissingCharacter) {
  const auto letters = LettersFont();
  struct Row {
    const char* name;
    const char* text;
    bool falls;
    const char* warning;  // nullptr: none
  };
  // In the digit row both `7` and the Cyrillic letter are missing from the font, yet one warning
  // naming `7` (code 55) is expected, because checking stops at the first miss.
  const Row rows[] = {
      {"all present", "Hello\tWorld\n", false, nullptr},
      {"a digit, then a Cyrillic letter", "Room 7 \xD0\x96", true, "Unsupported character 7 (55) in text \"Room 7 \xD0\x96\""},
      {"a two-byte letter", "Caf\xC3\xA9", true, "Unsupported character \xC3\xA9 (233) in text \"Caf\xC3\xA9\""},
      {"beyond the basic plane: not checked", "ok \xF0\x9F\x98\x80", false, nullptr},
      {"empty", "", false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new capture for each row keeps the count to that row's own warnings.
    engine::LogCapture capture;
    const auto chosen = FontUtility::ValidateText(letters, row.text);
    EXPECT_EQ(chosen, row.falls ? FontUtility::DefaultFont() : letters);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), row.warning ? 1u : 0u);
    if (row.warning) {
      EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, row.warning));
    }
  }
}

}  // namespace
}  // namespace framework
