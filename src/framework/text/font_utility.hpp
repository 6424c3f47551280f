#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/font.hpp"

namespace framework {

// Font fallback for texts a font cannot draw. Main thread only.
class FontUtility {
 public:
  // The engine's built-in "Arial.ttf", loaded on first use, unless another font was set.
  [[nodiscard]] static std::shared_ptr<const engine::Font> DefaultFont();
  static void SetDefaultFont(std::shared_ptr<const engine::Font> font);

  // Tab, line feed, carriage return, U+007F, U+00A0 and U+2019 always count as present; other
  // characters are asked of `font` (a missing font has none).
  [[nodiscard]] static bool FontHasCharacter(const engine::Font* font, char32_t character);
  // `font`, or `DefaultFont()` with the warning "Unsupported character {0} ({1}) in text
  // \"{2}\"" for the first character of the UTF-8 `text` it lacks (characters beyond U+FFFF,
  // which the platform stores as surrogate pairs, are not checked).
  [[nodiscard]] static std::shared_ptr<const engine::Font> ValidateText(std::shared_ptr<const engine::Font> font,
                                                                        std::string_view text);
};

}  // namespace framework
