#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "src/framework/diagnostics/framework_exception.hpp"

namespace framework {

// A dependency cycle found by `TopologicalSort`.
class CyclicDependencyException : public InvalidOperationException {
 public:
  using InvalidOperationException::InvalidOperationException;
  [[nodiscard]] const char* TypeName() const override { return "CyclicDependencyException"; }
};

// Orders the items 0..count-1 so that each comes after everything it depends on; items that do
// not depend on each other keep their order (depth-first, in index order). Throws
// `CyclicDependencyException` ("Cyclic dependency found on item '{0}'") naming an item on a
// cycle.
std::vector<std::size_t> TopologicalSort(std::size_t count,
                                         const std::function<std::vector<std::size_t>(std::size_t)>& dependencies,
                                         const std::function<std::string(std::size_t)>& name);

}  // namespace framework
