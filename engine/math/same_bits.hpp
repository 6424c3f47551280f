#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// True when the two values hold the same bits: -0 differs from +0 and a NaN equals itself. For
// values of plain floats without padding.
template <typename T>
  requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
