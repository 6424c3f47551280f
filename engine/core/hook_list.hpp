#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/prefetch.hpp"

namespace engine {

// The components that take one per-frame hook, in execution order then creation order.
// Adding or removing during a walk is safe: additions wait until the walk ends, removals leave
// a hole that the end of the walk closes, so the items stay in place while a walk runs. The list
// keeps room for every existing component that takes the hook (`Join` when one is made, `Leave`
// when it goes; room asked for during a walk is made when the walk ends), so switching components
// on and off never allocates, however many are on at once.
class HookList {
 public:
  void Join() {
    ++members_;
    if (walking_ == 0) KeepRoom();
    if (pending_.capacity() < members_) pending_.reserve(std::max(members_, pending_.capacity() * 2));
  }
  void Leave() {
    if (members_ > 0) --members_;
  }

  void Add(Component* component) {
    if (walking_ > 0) {
      pending_.push_back(component);
      return;
    }
    Insert(component);
  }

  void Remove(Component* component) {
    auto pending = std::find(pending_.begin(), pending_.end(), component);
    if (pending != pending_.end()) {
      pending_.erase(pending);
      return;
    }
    auto it = std::find(items_.begin(), items_.end(), component);
    if (it == items_.end()) return;
    if (walking_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }

  template <typename Visit>
  void ForEach(Visit&& visit) {
    ++walking_;
    // Read through a pointer taken once: nothing moves or resizes the items during a walk.
    Component* const* items = items_.data();
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The components lie apart on the heap: ask for the next ones early (a hole is harmless).
      if (i + kPrefetchAhead < count) PrefetchLines(items[i + kPrefetchAhead], kPrefetchBytes);
      if (Component* component = items[i]) visit(*component);
    }
    if (--walking_ == 0) Settle();
  }

  [[nodiscard]] std::size_t Size() const { return items_.size() + pending_.size(); }

 private:
  static bool Before(const Component* a, const Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->Serial() < b->Serial();
  }
  void Insert(Component* component) {
    items_.insert(std::upper_bound(items_.begin(), items_.end(), component, Before), component);
  }
  void KeepRoom() {
    if (items_.capacity() < members_) items_.reserve(std::max(members_, items_.capacity() * 2));
  }
  void Settle() {
    if (holes_) {
      std::erase(items_, nullptr);
      holes_ = false;
    }
    KeepRoom();
    for (Component* component : pending_) Insert(component);
    pending_.clear();
  }

  static constexpr std::size_t kPrefetchAhead = 4;
  static constexpr std::size_t kPrefetchBytes = 128;  // a component's first fields
  std::vector<Component*> items_;
  std::vector<Component*> pending_;
  std::size_t members_ = 0;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace engine
