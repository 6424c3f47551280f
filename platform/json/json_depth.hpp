#pragma once

#include <string_view>

namespace platform {

// The deepest nesting of objects and arrays that the JSON readers and writers of this system
// accept. Deeper text is refused like any other malformed text, so that nothing recurses over
// an outside answer without bound.
inline constexpr int kMaxJsonDepth = 512;

// True when `text` nests objects and arrays deeper than `kMaxJsonDepth`; brackets inside
// strings do not count. The text need not be valid JSON.
[[nodiscard]] bool JsonNestsTooDeep(std::string_view text);

// `Json::parse(text, nullptr, false)` for an nlohmann JSON type, except that text nested too
// deep is refused as well: both give a discarded value.
template <typename Json>
[[nodiscard]] Json ParseJsonWithinDepth(std::string_view text) {
  if (JsonNestsTooDeep(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, false);
}

}  // namespace platform
