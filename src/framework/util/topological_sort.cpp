/*
 * Orders items depth-first: each is appended after its dependencies, so the order of appending is
 * already the result.
 */
#include "src/framework/util/topological_sort.hpp"

#include "src/framework/util/format.hpp"

namespace framework {

namespace {

enum class Mark { None, Visiting, Done };

void Visit(std::size_t item, const std::function<std::vector<std::size_t>(std::size_t)>& dependencies,
           const std::function<std::string(std::size_t)>& name, std::vector<Mark>& marks, std::vector<std::size_t>& order) {
  if (marks[item] == Mark::Done) return;
  // Visiting marks an item still on the current call path, so meeting it again closes a cycle.
  if (marks[item] == Mark::Visiting) throw CyclicDependencyException(Format("Cyclic dependency found on item '{0}'", name(item)));
  marks[item] = Mark::Visiting;
  // An index of count or more is skipped. With three items where 0 depends on 2, the order becomes
  // 2, 0, 1.
  for (std::size_t dependency : dependencies(item))
    if (dependency < marks.size()) Visit(dependency, dependencies, name, marks, order);
  marks[item] = Mark::Done;
  order.push_back(item);
}

}  // namespace

std::vector<std::size_t> TopologicalSort(std::size_t count,
                                         const std::function<std::vector<std::size_t>(std::size_t)>& dependencies,
                                         const std::function<std::string(std::size_t)>& name) {
  std::vector<Mark> marks(count, Mark::None);
  std::vector<std::size_t> order;
  order.reserve(count);
  for (std::size_t i = 0; i < count; ++i) Visit(i, dependencies, name, marks, order);
  return order;
}

}  // namespace framework
