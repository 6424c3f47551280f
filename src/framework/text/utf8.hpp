/*
 * Converts between code points and UTF-8 bytes, one code point per call and with no shared state.
 * AppendUtf8 picks the length from the size of the value and does not validate it, while
 * DecodeUtf8 accepts only well-formed sequences. A caller walking a text must handle length 0
 * itself, or it would never advance.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

// Appends the UTF-8 encoding of the code point `code`.
inline void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}


// One decoded code point.
struct Decoded {
  char32_t code;
  std::size_t length;  // bytes used; 0 for an invalid sequence
};

// Decodes the code point that starts at byte `at` of `text`.
inline Decoded DecodeUtf8(std::string_view text, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::size_t left = text.size() - at;
  // Read without a bounds check, so `at` must be less than text.size().
  const unsigned char c = p[0];
  auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  if (c < 0x80) return {c, 1};
  // Lead bytes 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
  // belong in one byte.
  if (c >= 0xC2 && c <= 0xDF && cont(1)) return {static_cast<char32_t>(((c & 0x1F) << 6) | (p[1] & 0x3F)), 2};
  if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
    const char32_t code = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    // Rejects overlong forms, such as E0 80 80 for 0, and surrogates.
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, 3};
  }
  if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const char32_t code = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    if (code < 0x10000 || code > 0x10FFFF) return {0, 0};
    return {code, 4};
  }
  return {0, 0};
}

}  // namespace framework
