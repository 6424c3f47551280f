#pragma once

#include <vector>

#include "engine/math/color.hpp"

namespace engine {

// A colour gradient over 0..1: colour keys and alpha keys, each blended linearly between its
// neighbours and held at the end keys outside them. Without colour keys the colour is white,
// without alpha keys the alpha is 1.
class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time = 0.0f;
  };
  struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

  [[nodiscard]] Color Evaluate(float time) const;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

}  // namespace engine
