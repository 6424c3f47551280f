/*
 * Answers which characters a font covers by a linear search of its ranges, and hands out the
 * built-in font.
 */
#include "engine/ui/font.hpp"

#include <algorithm>

namespace engine {

bool Font::HasCharacter(char32_t code) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [code](const Range& range) { return code >= range.first && code <= range.second; });
}

std::shared_ptr<const Font> Font::BuiltIn(std::string_view name) {
  // Made on the first call and shared by all later ones; names must match exactly.
  static const std::shared_ptr<const Font> arial = std::make_shared<const Font>(
      "Arial.ttf", std::vector<Range>{{0x20, 0x7E}, {0xA0, 0x24F}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}});
  return name == "Arial.ttf" ? arial : nullptr;
}

}  // namespace engine
