#include "engine/core/object_table.hpp"

#include <atomic>

namespace engine {

namespace {
// Generations come from one process-wide counter, so an id kept from an earlier engine (a static
// reference in a test, say) never matches an object of a later one.
std::uint32_t NextGeneration() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t value = next.fetch_add(1, std::memory_order_relaxed);
  return value == 0 ? next.fetch_add(1, std::memory_order_relaxed) : value;
}
}  // namespace

ObjectTable::~ObjectTable() {
  if (live_.table == this) SetLive(nullptr);
}

void ObjectTable::SetLive(const ObjectTable* table) {
  live_ = table ? LiveView{table->data_, table->count_, table} : LiveView{};
}

ObjectId ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({nullptr, NextGeneration()});
    data_ = slots_.data();
    count_ = static_cast<std::uint32_t>(slots_.size());
    if (live_.table == this) SetLive(this);
  }
  slots_[index].object = object;
  ++changes_;
  return ObjectId{index + 1, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.slot == 0 || id.slot > slots_.size()) return;
  Slot& slot = slots_[id.slot - 1];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  slot.generation = NextGeneration();
  free_.push_back(id.slot - 1);
  ++changes_;
}

}  // namespace engine
