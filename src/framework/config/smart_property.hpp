#pragma once

#include <memory>
#include <utility>

#include "engine/core/event.hpp"

namespace framework {

// An observable value. Setting a different value raises `ValueChanged` (new value), then
// `ValueChangedFrom` (new, previous), then `SmartPropertyValueChanged` (the property); an equal
// value changes nothing. The event lists are created on first subscription, so a property
// nobody watches costs one pointer.
template <typename T>
class SmartProperty {
 public:
  SmartProperty() = default;
  explicit SmartProperty(T value) : storedValue_(std::move(value)) {}
  SmartProperty(const SmartProperty&) = delete;
  SmartProperty& operator=(const SmartProperty&) = delete;
  virtual ~SmartProperty() = default;

  [[nodiscard]] const T& Value() const { return storedValue_; }

  // Stores `value` and raises the change events when it differs from the stored one.
  void SetValue(T value) {
    if (value == storedValue_) return;
    T previous = std::exchange(storedValue_, std::move(value));
    Raise(previous);
  }

  // Stores `value` without raising events; true when the value changed.
  bool Update(T value) {
    if (value == storedValue_) return false;
    storedValue_ = std::move(value);
    return true;
  }

  // Raises the three change events for the current value (the previous value given as the
  // current one).
  void SendUpdateEvent() { Raise(storedValue_); }

  engine::Event<const T&>& ValueChanged() { return Events().valueChanged; }
  engine::Event<const T&, const T&>& ValueChangedFrom() { return Events().valueChangedFrom; }
  engine::Event<SmartProperty&>& SmartPropertyValueChanged() { return Events().propertyChanged; }

 private:
  struct EventLists {
    engine::Event<const T&> valueChanged{"SmartProperty.ValueChanged"};
    engine::Event<const T&, const T&> valueChangedFrom{"SmartProperty.ValueChangedFrom"};
    engine::Event<SmartProperty&> propertyChanged{"SmartProperty.SmartPropertyValueChanged"};
  };

  EventLists& Events() {
    if (!events_) events_ = std::make_unique<EventLists>();
    return *events_;
  }

  void Raise(const T& previous) {
    if (!events_) return;
    // Copies keep the arguments stable if a handler changes the property.
    const T current = storedValue_;
    const T before = previous;
    events_->valueChanged.Raise(current);
    events_->valueChangedFrom.Raise(current, before);
    events_->propertyChanged.Raise(*this);
  }

  T storedValue_{};
  std::unique_ptr<EventLists> events_;
};

}  // namespace framework
