#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/object_id.hpp"

namespace engine {

class Object;

// Maps ids to live objects. Ids are validated on every read: a removed object's id reads null.
class ObjectTable {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  [[nodiscard]] Object* Get(ObjectId id) const {
    if (id.slot == 0 || id.slot > slots_.size()) return nullptr;
    const Slot& slot = slots_[id.slot - 1];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  [[nodiscard]] std::size_t LiveCount() const { return slots_.size() - free_.size(); }
  // Counts every add and remove: while it stays, each id reads the same object (or null) as
  // before, a pointer read through it is still alive, and no component came to or left an
  // object (attaching adds one, destroying removes one).
  [[nodiscard]] std::uint64_t Changes() const { return changes_; }

  // The live engine's table (null while none is live): weak references resolve through it
  // without a call into the engine.
  [[nodiscard]] static const ObjectTable* Live() { return live_.load(std::memory_order_acquire); }
  static void SetLive(const ObjectTable* table) { live_.store(table, std::memory_order_release); }

 private:
  static inline std::atomic<const ObjectTable*> live_{nullptr};
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint64_t changes_ = 0;
};

}  // namespace engine
