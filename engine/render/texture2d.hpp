#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

class RenderTexture;

// A 2-D texture held as float RGBA pixels, row by row from the bottom-left corner. Shared as an
// asset (std::shared_ptr); pixel writes take effect on the GPU side only after Apply.
class Texture2D {
 public:
  // A texture of `width` x `height` transparent black pixels; negative sizes count as 0.
  Texture2D(int width, int height);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  // The pixel at (x, y), clamped to the edges; transparent black for an empty texture.
  [[nodiscard]] Color GetPixel(int x, int y) const;
  // Writes the pixel at (x, y); outside the texture nothing happens.
  void SetPixel(int x, int y, Color color);
  // Copies the `width` x `height` block at (x, y) of the render target to (destX, destY) here;
  // pixels outside either image are skipped.
  void ReadPixels(const RenderTexture& source, int x, int y, int width, int height, int destX, int destY);
  // Uploads the pixel writes (recorded: counts the uploads).
  void Apply() { ++applyCount_; }
  [[nodiscard]] int ApplyCount() const { return applyCount_; }

  std::string name;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
  int applyCount_ = 0;
};

}  // namespace engine
