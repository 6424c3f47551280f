#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

namespace detail {

// A small id per component class, given out the first time the class is added to an object
// (or asked for), so type questions on the hot path compare integers.
std::uint32_t NewComponentTypeId();
// How many ids were given out so far.
std::uint32_t ComponentTypeCount();

template <typename T>
std::uint32_t ComponentTypeIdOf() {
  static const std::uint32_t id = NewComponentTypeId();
  return id;
}

// Room in each cast table for this many component classes; a class past it is answered by
// dynamic_cast every time, which is still right, only slower.
inline constexpr std::uint32_t kCastTableClasses = 2048;

// "Is a component of class id X a T, and where in it is the T?" Asked once per pair of classes
// with a dynamic_cast (which also answers cross-casts and ambiguous bases), then kept: every
// object of one class has its T at the same offset, so later answers are a table read. The
// table has a fixed size and lives in static storage, so learning an answer mid-run allocates
// nothing.
template <typename T>
class ComponentCast {
 public:
  static T* Of(Component* component) {
    const std::uint32_t id = component->TypeId();
    if (id < kCastTableClasses) {
      const std::int32_t entry = entries_[id];
      if (entry == kNo) return nullptr;
      if (entry != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + Offset(entry));
    }
    return Learn(component, id);
  }

 private:
  // An entry is 0 while unknown, kNo for "not a T", else the offset of the T encoded so that
  // no offset reads as 0 (zero-initialised storage means "unknown").
  static constexpr std::int32_t kUnknown = 0;
  static constexpr std::int32_t kNo = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t Encode(std::int32_t offset) { return offset >= 0 ? offset + 1 : offset; }
  static constexpr std::int32_t Offset(std::int32_t entry) { return entry > 0 ? entry - 1 : entry; }

  [[gnu::noinline]] static T* Learn(Component* component, std::uint32_t id) {
    T* typed = dynamic_cast<T*>(component);
    if (id >= kCastTableClasses) return typed;  // no id (not added through AddComponent), or past the table
    entries_[id] = typed ? Encode(static_cast<std::int32_t>(reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(component)))
                         : kNo;
    return typed;
  }

  static inline std::array<std::int32_t, kCastTableClasses> entries_{};
};

}  // namespace detail

// `component` as a T (a component class or an interface it implements), or null: the same
// answer as dynamic_cast, without walking the class hierarchy each time.
template <typename T>
T* ComponentAs(Component* component) {
  if (!component) return nullptr;
  using Plain = std::remove_cv_t<T>;
  return detail::ComponentCast<Plain>::Of(component);
}

// An engine object as a T: components through their class id, scene objects by their kind.
template <typename T>
T* ObjectAs(Object* object) {
  if (!object) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return object->IsComponent() ? ComponentAs<T>(static_cast<Component*>(object)) : nullptr;
  } else {
    return dynamic_cast<T*>(object);
  }
}

}  // namespace engine
