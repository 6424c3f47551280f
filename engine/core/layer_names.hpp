#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's table of the 32 physics layers' names. Layer 0 is "Default"; the content sets
// the rest before the first scene.
class LayerNames {
 public:
  static constexpr int kCount = 32;
  LayerNames() { names_[0] = "Default"; }

  void SetName(int layer, std::string name);
  // The layer number of `name`, or -1 when the table has no such name (case-sensitive).
  [[nodiscard]] int NameToLayer(std::string_view name) const;
  // "" for an unnamed or out-of-range layer.
  [[nodiscard]] const std::string& LayerToName(int layer) const;
  // A mask with the bit of every named layer set; unknown names add nothing.
  [[nodiscard]] int GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
