#pragma once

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
  ~ObjectTable();

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  [[nodiscard]] Object* Get(ObjectId id) const { return Find(data_, count_, id); }
  [[nodiscard]] std::size_t LiveCount() const { return slots_.size() - free_.size(); }
  // Counts every add and remove: while it stays, each id reads the same object (or null) as
  // before, a pointer read through it is still alive, and no component came to or left an
  // object (attaching adds one, destroying removes one).
  [[nodiscard]] std::uint64_t Changes() const { return changes_; }

  // The object with this id in the live engine's table; while none is live, every id reads
  // null. Weak references resolve through it without a call into the engine: the live table's
  // storage and size are kept side by side in one place, so a read loads them directly rather
  // than through a pointer to the table.
  [[nodiscard]] static Object* GetLive(ObjectId id) { return Find(live_.data, live_.count, id); }
  // Makes `table` (null for none) the one GetLive reads. The engine's thread only.
  static void SetLive(const ObjectTable* table);

 private:
  // The live table and a copy of its storage and size, kept as it grows; aligned so that the
  // storage and size share a cache line.
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  struct alignas(32) LiveView {
    const Slot* data = nullptr;
    std::uint32_t count = 0;
    const ObjectTable* table = nullptr;
  };
  static Object* Find(const Slot* data, std::uint32_t count, ObjectId id) {
    // A null id's slot 0 wraps round to the largest index, so one comparison turns away both it
    // and the slots past the end.
    const std::uint32_t index = id.slot - 1u;
    if (index >= count) return nullptr;
    const Slot& slot = data[index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static LiveView live_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  // slots_'s storage and size, kept as they change so a read loads them directly.
  const Slot* data_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint64_t changes_ = 0;
};

constinit inline ObjectTable::LiveView ObjectTable::live_{};

}  // namespace engine
