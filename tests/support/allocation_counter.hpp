#pragma once

// Replaces the global allocation functions of the test executable that includes this header, to
// count heap allocations while a test asks for it. Include it from exactly one source file per
// executable: replacement allocation functions may be defined once per program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace testing_support {

inline std::atomic<long> allocationCount{0};
inline std::atomic<bool> countingAllocations{false};

// The number of heap allocations `work` makes.
template <typename Work>
long CountAllocations(Work&& work) {
  allocationCount = 0;
  countingAllocations = true;
  work();
  countingAllocations = false;
  return allocationCount.load();
}

}  // namespace testing_support

// The pair allocates with malloc and frees with free; GCC cannot see that they belong together
// once they are inlined into callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (testing_support::countingAllocations.load(std::memory_order_relaxed))
    testing_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer), so that every plain delete frees malloc memory.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (testing_support::countingAllocations.load(std::memory_order_relaxed))
    testing_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
