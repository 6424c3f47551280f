/*
 * Checks whether a font has the characters of a text and falls back to a shared default font when
 * it lacks one. DefaultFont and SetDefaultFont work on the same static slot, without a lock.
 */
#include "src/framework/text/font_utility.hpp"

#include <string>
#include <utility>

#include "src/framework/logging/log.hpp"
#include "src/framework/text/utf8.hpp"

namespace framework {

namespace {

std::shared_ptr<const engine::Font>& DefaultFontSlot() {
  static std::shared_ptr<const engine::Font> font;
  return font;
}

}  // namespace

std::shared_ptr<const engine::Font> FontUtility::DefaultFont() {
  std::shared_ptr<const engine::Font>& font = DefaultFontSlot();
  // Setting a null font therefore brings the built-in one back on the next call.
  if (!font) font = engine::Font::BuiltIn("Arial.ttf");
  return font;
}

void FontUtility::SetDefaultFont(std::shared_ptr<const engine::Font> font) { DefaultFontSlot() = std::move(font); }

bool FontUtility::FontHasCharacter(const engine::Font* font, char32_t character) {
  switch (character) {
    case U'\t':
    case U'\n':
    case U'\r':
    case U'\u007F':
    case U'\u00A0':
    case U'\u2019':
      return true;
    default:
      return font != nullptr && font->HasCharacter(character);
  }
}

std::shared_ptr<const engine::Font> FontUtility::ValidateText(std::shared_ptr<const engine::Font> font, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeUtf8(text, at);
    if (decoded.length == 0) {  // not UTF-8: no character to check
      // Moving on by one byte lets decoding pick up again after a damaged sequence.
      ++at;
      continue;
    }
    at += decoded.length;
    if (decoded.code > 0xFFFF || FontHasCharacter(font.get(), decoded.code)) continue;
    std::string character;
    AppendUtf8(character, decoded.code);
    Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", character, static_cast<unsigned>(decoded.code), text);
    // The first missing character decides; the default font is returned without being checked
    // itself.
    return DefaultFont();
  }
  return font;
}

}  // namespace framework
