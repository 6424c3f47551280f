/*
 * Measures a label's text and sizes the box of the renderer beside it; changes to the text or
 * metrics reach the box only through Commit.
 */
#include "engine/render/sprite_font.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void SpriteFont::Commit() {
  std::size_t longest = 0;
  // "ab", a newline and "cde" give 2 lines and a longest of 3, so a 1.5 x 2 box at the default
  // metrics.
  std::size_t lines = text.empty() ? 0 : 1;
  std::size_t current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // A UTF-8 continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++current;
    longest = std::max(longest, current);
  }
  GameObject& object = GetGameObject();
  Renderer* renderer = object.GetComponent<Renderer>();
  if (!renderer) renderer = object.AddComponent<SpriteRenderer>();
  renderer->SetLocalBounds(Bounds(Vector3::Zero(), {static_cast<float>(longest) * characterWidth,
                                                    static_cast<float>(lines) * lineHeight, 0.0f}));
  ++commitCount_;
}

}  // namespace engine
