/*
 * Packs layer numbers into the bits of an int and tests single bits of it.
 */
#include "src/foundation/util/layer_utils.hpp"

namespace game {

namespace {
// Masking keeps the shift defined: 33 gives bit 1.
unsigned Bit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
}  // namespace

int LayerUtils::MakeMask(std::span<const int> layers) {
  unsigned mask = 0;
  for (int layer : layers) mask |= Bit(layer);
  return static_cast<int>(mask);
}

bool LayerUtils::ContainsLayer(int mask, int layer) { return (static_cast<unsigned>(mask) & Bit(layer)) != 0; }

}  // namespace game
