/*
 * Holds a render target's pixels in one row-major array until Release drops them; after that the
 * size is still reported, but clears do nothing.
 */
#include "engine/render/render_texture.hpp"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), depth_(depth),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

Color RenderTexture::GetPixel(int x, int y) const {
  if (released_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void RenderTexture::Clear(Color color) {
  if (!released_) std::fill(pixels_.begin(), pixels_.end(), color);
}

void RenderTexture::Release() {
  released_ = true;
  pixels_.clear();
  // clear() alone would keep the vector's capacity, so this asks for the memory itself to be given
  // back.
  pixels_.shrink_to_fit();
}

}  // namespace engine
