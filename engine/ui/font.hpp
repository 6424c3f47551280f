#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A font asset: its name and the characters it has glyphs for, as inclusive ranges of code
// points. Immutable once made. The engine's built-in font "Arial.ttf" covers Latin (up to
// Latin Extended-B), Greek, Cyrillic, general punctuation and the currency signs.
class Font {
 public:
  using Range = std::pair<char32_t, char32_t>;

  Font(std::string name, std::vector<Range> ranges) : name_(std::move(name)), ranges_(std::move(ranges)) {}

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] bool HasCharacter(char32_t code) const;

  // The built-in font of that file name, or null (only "Arial.ttf" is built in).
  [[nodiscard]] static std::shared_ptr<const Font> BuiltIn(std::string_view name);

 private:
  std::string name_;
  std::vector<Range> ranges_;
};

}  // namespace engine
