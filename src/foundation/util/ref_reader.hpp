#pragma once

#include "engine/core/object_table.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Resolves weak references against one read of the live object table, for code that resolves
// several in a row each frame. The table is only set when an engine starts or ends, so each Get
// returns what Ref::Get would at that moment: null for a destroyed object or without an engine.
class RefReader {
 public:
  template <typename T>
  [[nodiscard]] T* Get(const engine::Ref<T>& ref) const {
    return table_ ? static_cast<T*>(table_->Get(ref.Id())) : nullptr;
  }

 private:
  const engine::ObjectTable* table_ = engine::ObjectTable::Live();
};

}  // namespace game
