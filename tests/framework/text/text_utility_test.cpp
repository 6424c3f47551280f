/*
 * Checks case conversion by format and culture, the search for right-to-left characters, and what
 * happens to malformed UTF-8. The first two run over tables of literals; the last reads the log as
 * well as the result.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "src/framework/text/text_utility.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

TEST(TextUtility, ConvertsCase) {
  struct Row {
    const char* name;
    const char* input;
    TextCaseFormat format;
    const char* culture;
    const char* expected;
  };
  // Upper-casing keeps `ß` instead of widening it to two letters. The Turkish rows pair `i` with
  // `İ` and `I` with `ı`, and `tr` works as well as `tr-TR`. In title case a hyphen starts a new
  // word but an apostrophe does not.
  const Row rows[] = {
      {"raw", "MiXeD", TextCaseFormat::Raw, "", "MiXeD"},
      {"upper", "straße é ÿ", TextCaseFormat::UpperCase, "", "STRAßE É Ÿ"},
      {"lower", "ÀÉÎ ĞŞ ΑΒΓ ДЖ", TextCaseFormat::LowerCase, "", "àéî ğş αβγ дж"},
      {"turkish upper i", "istanbul", TextCaseFormat::UpperCase, "tr-TR", "İSTANBUL"},
      {"turkish lower I", "IRMAK", TextCaseFormat::LowerCase, "tr", "ırmak"},
      // Two sentences: each starts upper-case; the space after the stop and the final stop stay.
      {"sentence", "  hello WORLD. second one.  ", TextCaseFormat::SentenceCase, "", "Hello world. Second one."},
      {"sentence empty", "", TextCaseFormat::SentenceCase, "", ""},
      {"title", "the QUICK brown-fox don't", TextCaseFormat::TitleCase, "", "The Quick Brown-Fox Don't"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextUtility::ToCase(row.input, row.format, row.culture), row.expected);
  }
  // The sentence separator is an argument: with a comma, `a` and `b` each begin a sentence.
  EXPECT_EQ(TextUtility::ToSentenceCase("a,b", ',', ""), "A,B");
  EXPECT_EQ(TextUtility::GetNonWrappedVisualStringFromBdiString("abc", true, TextCaseFormat::UpperCase), "ABC");
}

TEST(TextUtility, FindsRightToLeftCharacters) {
  struct Row {
    const char* name;
    const char* input;
    bool expected;
  };
  const Row rows[] = {
      {"latin", "plain text", false},
      {"hebrew", "abc שלום", true},
      {"arabic", "مرحبا", true},
      {"right-to-left mark", "a\u200Fb", true},
      {"emoji outside the table", "😀", false},
      {"empty", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(row.input), row.expected);
  }
}

TEST(TextUtility, ReportsTextThatIsNotUtf8AndReturnsFalse) {
  // With the diagnostics switch off, the failure is expected as a log entry and a false result.
  testing::ThrowExceptionsScope off(false);
  engine::LogCapture capture;
  EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("a\xFF"));
  // The byte FF cannot occur in UTF-8; the dump shows it after 61, the code of `a`.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Exception in Right-To-Left text validation.\nOriginal string:\na\xFF\nHex string dump:\n61 FF"));
}

}  // namespace
}  // namespace framework
