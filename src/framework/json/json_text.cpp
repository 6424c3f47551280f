/*
 * Escapes text for JSON string literals and re-indents compact JSON, each in one forward pass that
 * builds its result by appending. Escaping looks each byte up in a table, steps over bytes that
 * need no change and copies them later as one run. The pretty printer does not parse: it tracks
 * only whether it is inside a string and how deep the brackets are, so malformed input gives oddly
 * laid out text instead of an error.
 */
#include "src/framework/json/json_text.hpp"

#include <array>
#include <cstdint>

namespace framework {

namespace {

// 0: copy as is; 1: needs an escape; 2: first byte of a multi-byte sequence (validated).
constexpr std::array<std::uint8_t, 256> kEscapeClass = [] {
  // Entries not set below stay 0, so 0x7F and the rest of ASCII from 0x20 up are copied unchanged.
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 1;
  table['"'] = 1;
  table['\\'] = 1;
  for (int c = 0x80; c < 0x100; ++c) table[c] = 2;
  return table;
}();

constexpr char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence starting at `p` (at most `left` bytes), or 0.
std::size_t ValidUtf8Length(const unsigned char* p, std::size_t left) {
  // `p[0]` is read unchecked, so `left` must be at least 1; `cont` checks the bounds of the later
  // bytes.
  const unsigned char c = p[0];
  auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2. C3 A9 gives
  // 2; C3 as the last byte gives 0.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (c == 0xED && p[1] >= 0xA0) return 0;  // UTF-16 surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (c == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  // Reached by stray continuation bytes and by leads that no valid sequence uses (C0, C1, F5 to
  // FF).
  return 0;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  // Bytes before `runStart` are already in `out`; those from `runStart` up to `i` are accepted but
  // not yet copied. Each replacement must flush that run first, or the output would change order.
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t kind = kEscapeClass[p[i]];
    if (kind == 0) {
      ++i;
      continue;
    }
    if (kind == 2) {
      const std::size_t length = ValidUtf8Length(p + i, size - i);
      if (length != 0) {
        i += length;
        continue;
      }
      out.append(text.data() + runStart, i - runStart);
      out += "\xEF\xBF\xBD";
      // Only the offending byte is skipped, so decoding resumes at the next one. E2 82 followed by
      // "A" gives two U+FFFD and then "A".
      ++i;
      runStart = i;
      continue;
    }
    out.append(text.data() + runStart, i - runStart);
    const unsigned char c = p[i];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, 6);
      }
    }
    ++i;
    runStart = i;
  }
  out.append(text.data() + runStart, size - runStart);
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text);
  out += '"';
}

std::string PrettyPrintJson(std::string_view compact) {
  std::string out;
  out.reserve(compact.size() * 2);
  int depth = 0;
  bool inString = false;
  auto newline = [&](int level) {
    out += '\n';
    // Surplus closing brackets make the level negative; converted to an unsigned count, it would
    // ask for a huge number of tabs.
    out.append(static_cast<std::size_t>(level < 0 ? 0 : level), '\t');
  };
  for (std::size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (inString) {
      out += c;
      // The escaped character is copied together with its backslash, so the quote in `\"` does not
      // end the string.
      if (c == '\\' && i + 1 < compact.size()) {
        out += compact[++i];
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        out += c;
        break;
      case '{':
      case '[': {
        const char close = c == '{' ? '}' : ']';
        // Only a closer directly after the opener counts as empty; the depth stays as it was
        // because both are consumed here.
        if (i + 1 < compact.size() && compact[i + 1] == close) {
          out += c;
          out += close;
          ++i;
          break;
        }
        out += c;
        newline(++depth);
        break;
      }
      case '}':
      case ']':
        newline(--depth);
        out += c;
        break;
      case ',':
        out += c;
        newline(depth);
        break;
      case ':':
        out += ": ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace framework
