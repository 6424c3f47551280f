#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

class Renderer;

// A text label of the 2D sprite kit, drawn from a bitmap font with a vertical colour ramp from
// `topColor` to `bottomColor`. Recorded, not drawn. The font is monospaced for sizing: every
// character is `characterWidth` wide and a line is `lineHeight` high, in world units at scale 1.
class SpriteFont : public Component {
 public:
  std::string text;
  Color topColor = Color::White();
  Color bottomColor = Color::White();
  float characterWidth = 0.5f;
  float lineHeight = 1.0f;

  // Lays the text out: the renderer beside the label (added when the object has none) covers the
  // text, centred on the object, as wide as the longest line and as high as its lines; flat in z.
  void Commit();
  [[nodiscard]] int CommitCount() const { return commitCount_; }

 private:
  int commitCount_ = 0;
};

}  // namespace engine
