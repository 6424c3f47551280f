#include "engine/core/object_table.hpp"

namespace engine {

ObjectId ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return ObjectId{index + 1, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.slot == 0 || id.slot > slots_.size()) return;
  Slot& slot = slots_[id.slot - 1];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  ++slot.generation;
  free_.push_back(id.slot - 1);
}

}  // namespace engine
