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
  ObjectTable() = default;
  // Reads go through a pointer into the table's own slots.
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  [[nodiscard]] Object* Get(ObjectId id) const {
    // A null id's slot 0 wraps round to the largest index, so one comparison turns away both it
    // and the slots past the end.
    const std::uint32_t index = id.slot - 1u;
    if (index >= count_) return nullptr;
    const Slot& slot = data_[index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  [[nodiscard]] std::size_t LiveCount() const { return slots_.size() - free_.size(); }
  // Counts every add and remove: while it stays, each id reads the same object (or null) as
  // before, a pointer read through it is still alive, and no component came to or left an
  // object (attaching adds one, destroying removes one).
  [[nodiscard]] std::uint64_t Changes() const { return changes_; }

  // The live engine's table; while none is live, an empty one in which every id reads null.
  // Weak references resolve through it without a call into the engine.
  [[nodiscard]] static const ObjectTable* Live() { return live_.load(std::memory_order_acquire); }
  static void SetLive(const ObjectTable* table) { live_.store(table ? table : &none_, std::memory_order_release); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  static const ObjectTable none_;
  static std::atomic<const ObjectTable*> live_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  // slots_'s storage and size, kept as they change so a read loads them directly.
  const Slot* data_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint64_t changes_ = 0;
};

inline const ObjectTable ObjectTable::none_{};
inline std::atomic<const ObjectTable*> ObjectTable::live_{&ObjectTable::none_};

}  // namespace engine
