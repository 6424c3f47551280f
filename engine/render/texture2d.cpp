/*
 * Stores a texture as one row-major pixel array. Reads beyond the edges take the nearest edge
 * pixel, while writes there are dropped. ReadPixels leans on that dropping for its destination and
 * checks only the source itself.
 */
#include "engine/render/texture2d.hpp"

#include <algorithm>

#include "engine/render/render_texture.hpp"

namespace engine {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::Clear()) {}

Color Texture2D::GetPixel(int x, int y) const {
  // Must come before the clamps: a zero width or height would give them the range 0 to -1, which
  // std::clamp does not allow.
  if (pixels_.empty()) return Color::Clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

void Texture2D::ReadPixels(const RenderTexture& source, int x, int y, int width, int height, int destX, int destY) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int sx = x + column;
      const int sy = y + row;
      // Outside its area the target reads as transparent black, which would overwrite pixels here
      // that should stay as they are.
      if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height()) continue;
      SetPixel(destX + column, destY + row, source.GetPixel(sx, sy));
    }
  }
}

}  // namespace engine
