/*
 * Keeps enabled canvases and event dispatchers in the order they were added. Canvases are sorted
 * lazily, on the first Canvases call after an Add, while the current dispatcher is simply the
 * first live entry.
 */
#include "engine/ui/ui_registry.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

namespace {

template <typename T>
void Drop(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& each) { return !each || each.Get() == &item; });
}

}  // namespace

void UiRegistry::Add(Canvas& canvas) {
  // Adding a canvas again leaves one entry, moved to the end.
  Drop(canvases_, canvas);
  canvases_.emplace_back(&canvas);
  sorted_ = false;
}

void UiRegistry::Remove(Canvas& canvas) { Drop(canvases_, canvas); }

void UiRegistry::Add(EventSystem& system) {
  Drop(systems_, system);
  systems_.emplace_back(&system);
}

void UiRegistry::Remove(EventSystem& system) { Drop(systems_, system); }

const std::vector<Ref<Canvas>>& UiRegistry::Canvases() {
  // Must come before the sort, which dereferences the entries.
  std::erase_if(canvases_, [](const Ref<Canvas>& each) { return !each; });
  // Canvases added as A, B, C with sorting orders 1, 0, 1 come out as B, A, C.
  if (!sorted_) {
    // Insertion sort keeps canvases of one sorting order in the order they were enabled.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
      for (std::size_t j = i; j > 0 && canvases_[j].Get()->sortingOrder < canvases_[j - 1].Get()->sortingOrder; --j)
        std::swap(canvases_[j], canvases_[j - 1]);
    sorted_ = true;
  }
  return canvases_;
}

EventSystem* UiRegistry::Current() {
  for (const Ref<EventSystem>& each : systems_)
    if (EventSystem* system = each.Get()) return system;
  return nullptr;
}

}  // namespace engine
