/*
 * Scans the text once, tracking strings and open brackets, and stops at the first level past the
 * limit.
 */
#include "platform/json/json_depth.hpp"

namespace platform {

bool JsonNestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '{':
      case '[':
        if (++depth > kMaxJsonDepth) return true;
        break;
      case '}':
      case ']':
        // Stray closers stop at zero; a negative depth would let later nesting exceed the limit
        // unnoticed.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

}  // namespace platform
