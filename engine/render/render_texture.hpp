#pragma once

#include <vector>

#include "engine/math/color.hpp"

namespace engine {

// A render target a camera draws into instead of the screen. Nothing is drawn here, so a render
// clears it to the camera's background colour; Release frees its pixels.
class RenderTexture {
 public:
  // `depth` is the depth buffer's bits (recorded). Negative sizes count as 0.
  RenderTexture(int width, int height, int depth);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] int Depth() const { return depth_; }
  [[nodiscard]] bool IsCreated() const { return !released_; }
  // Transparent black outside the target or once released.
  [[nodiscard]] Color GetPixel(int x, int y) const;

  void Clear(Color color);
  void Release();

 private:
  int width_ = 0;
  int height_ = 0;
  int depth_ = 0;
  bool released_ = false;
  std::vector<Color> pixels_;
};

}  // namespace engine
