#include "engine/core/component_type.hpp"

namespace engine::detail {

namespace {
// Class ids are process-wide: a class keeps its id across engines.
std::uint32_t& Count() {
  static std::uint32_t count = 0;
  return count;
}
}  // namespace

std::uint32_t NewComponentTypeId() { return Count()++; }

std::uint32_t ComponentTypeCount() { return Count(); }

}  // namespace engine::detail
