#pragma once

#include <array>
#include <string>
#include <string_view>

#include "src/framework/util/enum_names.hpp"

namespace framework {

enum class TextCaseFormat { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

constexpr auto EnumEntries(TextCaseFormat) {
  using T = TextCaseFormat;
  return std::array{EnumEntry<T>{T::Raw, "Raw"}, EnumEntry<T>{T::UpperCase, "UpperCase"},
                    EnumEntry<T>{T::LowerCase, "LowerCase"}, EnumEntry<T>{T::SentenceCase, "SentenceCase"},
                    EnumEntry<T>{T::TitleCase, "TitleCase"}};
}

// Text casing and right-to-left detection on UTF-8 text. Casing covers Latin (ASCII, Latin-1,
// Latin Extended-A), Greek and Cyrillic letters; other characters are kept. A culture name
// starting with "tr" or "az" uses the Turkish dotted and dotless i; any other (or none) the
// invariant rules.
class TextUtility {
 public:
  [[nodiscard]] static std::string ToCase(std::string_view text, TextCaseFormat format, std::string_view culture = {});
  [[nodiscard]] static std::string ToUpper(std::string_view text, std::string_view culture = {});
  [[nodiscard]] static std::string ToLower(std::string_view text, std::string_view culture = {});
  // The text trimmed, split at `delimiter`, each piece's first non-space character upper-cased
  // and the rest lower-cased, joined again with `delimiter`.
  [[nodiscard]] static std::string ToSentenceCase(std::string_view text, char delimiter, std::string_view culture = {});
  // The lower-cased text with the first letter of every word upper-cased.
  [[nodiscard]] static std::string ToTitleCase(std::string_view text, std::string_view culture = {});

  // True when any character has the bidirectional category R or AL (RFC 3454, table D.1).
  // Text that is not valid UTF-8 is reported through `Exceptions::Throw` and gives false.
  [[nodiscard]] static bool IsAnyCharacterRightToLeft(std::string_view text);

  // `ToCase(text, caseFormat, culture)`; the right-to-left flag does not change the text.
  [[nodiscard]] static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                                         TextCaseFormat caseFormat,
                                                                         std::string_view culture = {});
};

}  // namespace framework
