/*
 * Checks the dependency order and cycle report of `TopologicalSort`, and the placeholders of
 * `Format`.
 */
#include <gtest/gtest.h>

#include "src/framework/util/format.hpp"
#include "src/framework/util/topological_sort.hpp"

namespace framework {
namespace {

TEST(TopologicalSort, PutsDependenciesFirstAndKeepsUnrelatedOrder) {
  // 0 depends on 2, 3 depends on 1; 1 and 2 are free.
  const std::vector<std::vector<std::size_t>> deps = {{2}, {}, {}, {1}};
  // Item 0 pulls 2 in ahead of itself, then 1 follows, and 3 finds its dependency already placed.
  const auto order = TopologicalSort(
      deps.size(), [&](std::size_t i) { return deps[i]; }, [](std::size_t i) { return std::to_string(i); });
  EXPECT_EQ(order, (std::vector<std::size_t>{2, 0, 1, 3}));
}

TEST(TopologicalSort, NamesAnItemOnACycle) {
  // The cycle runs 0, 1, 2 and back to 0.
  const std::vector<std::vector<std::size_t>> deps = {{1}, {2}, {0}};
  try {
    TopologicalSort(deps.size(), [&](std::size_t i) { return deps[i]; }, [](std::size_t i) { return "item" + std::to_string(i); });
    FAIL() << "no cycle reported";
  } catch (const CyclicDependencyException& error) {
    EXPECT_STREQ(error.what(), "Cyclic dependency found on item 'item0'");
  }
}

TEST(Format, ReplacesPositionalPlaceholders) {
  enum class Kind { A = 1 };
  // Doubled braces become single ones, and `{5}`, which has no argument, stays as written.
  EXPECT_EQ(Format("{0} {1} {0} {{x}} {2} {5}", "a", true, 1.5f), "a True a {x} 1.5 {5}");
  EXPECT_EQ(Format("{0:F2}|{1,5}", 3, "b"), "3|b");
  EXPECT_EQ(Format("{0}", Kind::A), "1");
}

}  // namespace
}  // namespace framework
