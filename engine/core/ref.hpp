#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/core/object_table.hpp"

namespace engine {

// The live object with this id, or null (destroyed, or no engine is live).
inline Object* LookUpObject(ObjectId id) { return ObjectTable::GetLive(id); }

// A weak reference to an engine object: it never extends the object's life and reads as null
// once the object is destroyed. Validate again after anything that can destroy objects.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
  template <typename U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.Id()) {}

  [[nodiscard]] T* Get() const { return static_cast<T*>(LookUpObject(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  [[nodiscard]] ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  // Two references are equal when they name the same object; a destroyed target equals null.
  template <typename U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Id() == b.Id();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  template <typename U>
  friend class Ref;
  ObjectId id_;
};

}  // namespace engine
