#pragma once

#include <cstddef>

namespace engine {

// Asks for the cache lines of `bytes` from `object` on, so a loop over objects spread over the
// heap need not wait on each in turn. Any address may be given (a prefetch never faults).
inline void PrefetchLines(const void* object, std::size_t bytes) {
  constexpr std::size_t kLine = 64;
  const auto* at = static_cast<const char*>(object);
  for (std::size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(at + offset);
}

}  // namespace engine
