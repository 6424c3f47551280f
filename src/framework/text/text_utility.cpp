/*
 * Changes the case of UTF-8 text and finds right-to-left characters in it. For casing, text is
 * decoded one code point at a time, mapped by Upper or Lower and encoded again, while bytes that
 * do not decode are copied through. ToCase chooses among the casing methods; the sentence and
 * title forms carry a flag that decides between upper and lower case for the next character. No
 * state is kept between calls.
 */
#include "src/framework/text/text_utility.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/text/utf8.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

namespace {

// Compares lower-case letters only, so "tr-TR" and "az" match but "TR" does not.
bool IsTurkic(std::string_view culture) {
  return culture.size() >= 2 && ((culture[0] == 't' && culture[1] == 'r') || (culture[0] == 'a' && culture[1] == 'z'));
}

char32_t Upper(char32_t c, bool turkic) {
  if (c >= 'a' && c <= 'z') return turkic && c == 'i' ? U'\u0130' : c - 32;
  if (c < 0x80) return c;
  // Must come before the even/odd rule below, which would turn U+0131 into U+0130.
  if (c == 0x0131) return 'I';  // dotless i
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x17F) return 'S';
  // In these ranges the capital is even and its small letter follows it: U+0101 gives U+0100.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
  // Here the parity is reversed: U+013A gives U+0139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  // Final sigma U+03C2 shares the capital U+03A3 with U+03C3; subtracting 32 would give U+03A2,
  // which is no letter.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Mirrors Upper, but not every letter survives the round trip: final sigma U+03C2 goes to U+03A3
// and comes back as U+03C3.
char32_t Lower(char32_t c, bool turkic) {
  if (c >= 'A' && c <= 'Z') return turkic && c == 'I' ? U'\u0131' : c + 32;
  if (c < 0x80) return c;
  if (c == 0x130) return 'i';  // dotted capital I
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c : c + 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  // The multiplication and division signs sit among the Latin-1 letters.
  if (c == 0xD7 || c == 0xF7) return false;
  return c <= 0x24F || (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x52F) || c >= 0x590;
}

// Applies map to each code point without looking at its neighbours. The reserved size is only a
// first guess, as the byte length can change: with Turkish rules the one-byte "i" becomes the
// two-byte U+0130.
template <typename Map>
std::string MapText(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded decoded = DecodeUtf8(text, i);
    if (decoded.length == 0) {  // not UTF-8: kept byte for byte
      out += text[i++];
      continue;
    }
    AppendUtf8(out, map(decoded.code));
    i += decoded.length;
  }
  return out;
}

// Characters with bidirectional category R or AL (RFC 3454, table D.1).
constexpr std::pair<char32_t, char32_t> kRightToLeft[] = {
    {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05D0, 0x05EA}, {0x05F0, 0x05F4}, {0x061B, 0x061B},
    {0x061F, 0x061F}, {0x0621, 0x063A}, {0x0640, 0x064A}, {0x066D, 0x066F}, {0x0671, 0x06D5}, {0x06DD, 0x06DD},
    {0x06E5, 0x06E6}, {0x06FA, 0x06FE}, {0x0700, 0x070D}, {0x0710, 0x0710}, {0x0712, 0x072C}, {0x0780, 0x07A5},
    {0x07B1, 0x07B1}, {0x200F, 0x200F}, {0xFB1D, 0xFB1D}, {0xFB1F, 0xFB28}, {0xFB2A, 0xFB36}, {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E}, {0xFB40, 0xFB41}, {0xFB43, 0xFB44}, {0xFB46, 0xFBB1}, {0xFBD3, 0xFD3D}, {0xFD50, 0xFD8F},
    {0xFD92, 0xFDC7}, {0xFDF0, 0xFDFC}, {0xFE70, 0xFE74}, {0xFE76, 0xFEFC},
};

bool IsRightToLeft(char32_t c) {
  for (const auto& [low, high] : kRightToLeft)
    if (c >= low && c <= high) return true;
  return false;
}

}  // namespace

std::string TextUtility::ToUpper(std::string_view text, std::string_view culture) {
  const bool turkic = IsTurkic(culture);
  return MapText(text, [turkic](char32_t c) { return Upper(c, turkic); });
}

std::string TextUtility::ToLower(std::string_view text, std::string_view culture) {
  const bool turkic = IsTurkic(culture);
  return MapText(text, [turkic](char32_t c) { return Lower(c, turkic); });
}

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, std::string_view culture) {
  switch (format) {
    case TextCaseFormat::Raw: return std::string(text);
    case TextCaseFormat::UpperCase: return ToUpper(text, culture);
    case TextCaseFormat::LowerCase: return ToLower(text, culture);
    case TextCaseFormat::SentenceCase: return ToSentenceCase(text, '.', culture);
    case TextCaseFormat::TitleCase: return ToTitleCase(text, culture);
  }
  // Reached only by a value outside the enum; if Throw returns, the text is given back unchanged.
  Exceptions::Throw(ArgumentException("Unsupported TextCaseFormat"));
  return std::string(text);
}

// Only the whole text is trimmed, so space after a delimiter stays. With '.', " hello. WORLD " is
// cut to "hello. WORLD", split into "hello" and " WORLD", and becomes "Hello. World".
std::string TextUtility::ToSentenceCase(std::string_view text, char delimiter, std::string_view culture) {
  if (text.empty()) return std::string(text);
  const bool turkic = IsTurkic(culture);
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    // An ASCII delimiter cannot match inside a multi-byte character, whose bytes are all 0x80 or
    // above.
    const std::size_t end = text.find(delimiter, start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    bool first = true;
    for (std::size_t i = 0; i < piece.size();) {
      const Decoded decoded = DecodeUtf8(piece, i);
      if (decoded.length == 0) {
        out += piece[i++];
        first = false;
        continue;
      }
      const char32_t c = decoded.code;
      if (first && c < 0x80 && isSpace(static_cast<char>(c))) {
        out += static_cast<char>(c);
      } else {
        AppendUtf8(out, first ? Upper(c, turkic) : Lower(c, turkic));
        // The first non-space character uses up the capital even if it is no letter, so "1ST"
        // becomes "1st".
        first = false;
      }
      i += decoded.length;
    }
    if (end == std::string_view::npos) break;
    out += delimiter;
    // After a trailing delimiter start equals the text size, which substr accepts; the last piece
    // is then empty.
    start = end + 1;
  }
  return out;
}

std::string TextUtility::ToTitleCase(std::string_view text, std::string_view culture) {
  const bool turkic = IsTurkic(culture);
  std::string out;
  out.reserve(text.size());
  bool inWord = false;
  for (std::size_t i = 0; i < text.size();) {
    const Decoded decoded = DecodeUtf8(text, i);
    if (decoded.length == 0) {
      out += text[i++];
      inWord = false;
      continue;
    }
    const char32_t c = decoded.code;
    const bool letter = IsLetter(c);
    // Digits and apostrophes continue a word, so "DON'T stop 2ND" becomes "Don't Stop 2nd".
    const bool joins = letter || (c >= '0' && c <= '9') || c == '\'' || c == 0x2019;
    AppendUtf8(out, letter && !inWord ? Upper(c, turkic) : Lower(c, turkic));
    inWord = joins;
    i += decoded.length;
  }
  return out;
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded decoded = DecodeUtf8(text, i);
    if (decoded.length == 0) {
      std::string dump;
      static constexpr char kHex[] = "0123456789ABCDEF";
      // The dump covers the whole text: for the bytes 41 FF it reads "41 FF", and the message
      // names byte 1. unsigned char keeps the table index between 0 and 15.
      for (unsigned char c : text) {
        if (!dump.empty()) dump += ' ';
        dump += kHex[c >> 4];
        dump += kHex[c & 15];
      }
      Exceptions::Throw(FrameworkException("Exception in Right-To-Left text validation.\nOriginal string:\n" + std::string(text) +
                                           "\nHex string dump:\n" + dump + "\nInner exception:\n" +
                                           Format("Invalid UTF-8 sequence at byte {0}.", i)));
      return false;
    }
    // Returns at the first match, so invalid bytes after it are not reported.
    if (IsRightToLeft(decoded.code)) return true;
    i += decoded.length;
  }
  return false;
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool, TextCaseFormat caseFormat,
                                                                std::string_view culture) {
  return ToCase(text, caseFormat, culture);
}

}  // namespace framework
