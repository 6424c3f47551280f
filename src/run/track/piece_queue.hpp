#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.hpp"

namespace game {

class TrackElement;

// First-in-first-out queue of track pieces with a fixed capacity, so that the streaming window
// cycles without allocating. Index 0 is the oldest entry.
class PieceQueue {
 public:
  void Reserve(std::size_t capacity) {
    slots_.assign(capacity, {});
    head_ = 0;
    size_ = 0;
  }
  [[nodiscard]] std::size_t Size() const { return size_; }
  [[nodiscard]] bool Empty() const { return size_ == 0; }
  [[nodiscard]] std::size_t Capacity() const { return slots_.size(); }

  // False (nothing queued) when the queue is full.
  bool Enqueue(engine::Ref<TrackElement> piece) {
    if (size_ == slots_.size()) return false;
    slots_[(head_ + size_) % slots_.size()] = piece;
    ++size_;
    return true;
  }
  // The oldest entry, removed; null when empty.
  engine::Ref<TrackElement> Dequeue() {
    if (size_ == 0) return nullptr;
    engine::Ref<TrackElement> oldest = slots_[head_];
    slots_[head_] = nullptr;
    head_ = (head_ + 1) % slots_.size();
    --size_;
    return oldest;
  }
  [[nodiscard]] engine::Ref<TrackElement> Peek() const { return size_ == 0 ? nullptr : slots_[head_]; }
  [[nodiscard]] engine::Ref<TrackElement> operator[](std::size_t index) const {
    return slots_[(head_ + index) % slots_.size()];
  }

 private:
  std::vector<engine::Ref<TrackElement>> slots_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace game
