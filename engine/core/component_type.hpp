#pragma once

#include <algorithm>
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

// "Is a component of class id X a T, and where in it is the T?" Asked once per pair of classes
// with a dynamic_cast (which also answers cross-casts and ambiguous bases), then kept: every
// object of one class has its T at the same offset, so later answers are a table read.
template <typename T>
class ComponentCast {
 public:
  static T* Of(Component* component) {
    const std::uint32_t id = component->TypeId();
    if (id < offsets_.size()) {
      const std::int32_t offset = offsets_[id];
      if (offset == kNo) return nullptr;
      if (offset != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
    return Learn(component, id);
  }

 private:
  static constexpr std::int32_t kUnknown = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kNo = kUnknown + 1;

  [[gnu::noinline]] static T* Learn(Component* component, std::uint32_t id) {
    T* typed = dynamic_cast<T*>(component);
    if (id == Component::kNoTypeId) return typed;  // not added through AddComponent
    if (id >= offsets_.size()) {
      // Room for every class known now and some to come, so the table grows rarely.
      const std::size_t size = std::max<std::size_t>({std::size_t{id} + 1, ComponentTypeCount() + 32u, offsets_.size() * 2});
      offsets_.resize(size, kUnknown);
    }
    offsets_[id] = typed ? static_cast<std::int32_t>(reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(component))
                         : kNo;
    return typed;
  }

  static inline std::vector<std::int32_t> offsets_;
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
