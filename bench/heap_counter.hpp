#pragma once

// The benchmark executable's heap accounting (its replacement allocation functions live in
// run_bench.cpp), for the other benchmark files.
namespace bench_heap {

// Allocations counted so far, and switching the counting on and off.
long long CountedAllocations();
void SetCounting(bool on);

// Heap allocations of `work`.
template <typename Work>
long long CountAllocations(Work&& work) {
  const long long before = CountedAllocations();
  SetCounting(true);
  work();
  SetCounting(false);
  return CountedAllocations() - before;
}

}  // namespace bench_heap
