#pragma once

#include <initializer_list>
#include <span>

namespace game {

// Layer masks: bit n set for layer n; a layer number is taken modulo 32 when shifted.
class LayerUtils {
 public:
  [[nodiscard]] static int MakeMask(std::span<const int> layers);
  [[nodiscard]] static int MakeMask(std::initializer_list<int> layers) { return MakeMask(std::span(layers.begin(), layers.size())); }
  [[nodiscard]] static int OnlyIncluding(std::span<const int> layers) { return MakeMask(layers); }
  [[nodiscard]] static int OnlyIncluding(std::initializer_list<int> layers) { return MakeMask(layers); }
  [[nodiscard]] static int EverythingBut(std::span<const int> layers) { return ~MakeMask(layers); }
  [[nodiscard]] static int EverythingBut(std::initializer_list<int> layers) { return ~MakeMask(layers); }
  [[nodiscard]] static bool ContainsLayer(int mask, int layer);
};

}  // namespace game
