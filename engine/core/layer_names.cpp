/*
 * Looks up layer names and numbers in a fixed table and folds names into bit masks.
 */
#include "engine/core/layer_names.hpp"

#include "engine/core/log.hpp"

namespace engine {

void LayerNames::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Debug::LogWarning("LayerNames: layer " + std::to_string(layer) + " is outside 0..31; name ignored");
    return;
  }
  names_[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerNames::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
  static const std::string kEmpty;
  if (layer < 0 || layer >= kCount) return kEmpty;
  return names_[static_cast<std::size_t>(layer)];
}

int LayerNames::GetMask(std::initializer_list<std::string_view> names) const {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Unsigned, so that layer 31 can use the top bit; layers 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
