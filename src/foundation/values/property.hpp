#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "src/foundation/values/data.hpp"

namespace game {

// One saved player value: its settings key, its default and an optional clamp. The first read
// loads it from the settings store and caches it; from then on the cache is the only source. A
// write that changes the value caches it, saves it and raises `OnValueChange` with it, so a
// subscriber that reads `Value()` gets the new value. Writing an unchanged value costs nothing.
//
// A clamped value keeps writes inside [min, max]; a stored value outside the range (something
// outside the game wrote the store) is clamped on load as well and reported, the entry itself is
// left alone.
template <typename T>
class Property {
 public:
  Property(std::string dataKey, T defaultValue) : dataKey_(std::move(dataKey)), defaultValue_(std::move(defaultValue)) {}
  Property(std::string dataKey, T defaultValue, T minValue, T maxValue)
      : dataKey_(std::move(dataKey)),
        defaultValue_(std::move(defaultValue)),
        minValue_(std::move(minValue)),
        maxValue_(std::move(maxValue)),
        clamped_(true) {}
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  [[nodiscard]] const T& Value() const {
    if (!value_) {
      T loaded = Data::Load<T>(dataKey_, defaultValue_);
      if (clamped_ && (loaded < minValue_ || maxValue_ < loaded)) {
        T inRange = Clamp(loaded);
        engine::Debug::LogWarning("Values: the saved \"" + dataKey_ + "\" = " + Data::ToText(loaded) +
                                  " is out of range; using " + Data::ToText(inRange));
        loaded = std::move(inRange);
      }
      value_ = std::move(loaded);
    }
    return *value_;
  }

  void SetValue(T value) {
    if (clamped_) value = Clamp(std::move(value));
    if (value_ && *value_ == value) return;
    value_ = value;
    Data::Save<T>(dataKey_, value);
    OnValueChange.Raise(value);
  }

  [[nodiscard]] const std::string& DataKey() const { return dataKey_; }
  [[nodiscard]] bool IsClamped() const { return clamped_; }

  // Forgets the cached value and every subscriber (test fixtures; the game never does).
  void ResetForTests() {
    value_.reset();
    OnValueChange.Clear();
  }

  // Raised after a changed value has been cached and saved, with the new value.
  engine::Event<T> OnValueChange{"OnValueChange"};

 private:
  [[nodiscard]] T Clamp(T value) const {
    if (value < minValue_) return minValue_;
    if (maxValue_ < value) return maxValue_;
    return value;
  }

  std::string dataKey_;
  T defaultValue_;
  T minValue_{};
  T maxValue_{};
  mutable std::optional<T> value_;
  bool clamped_ = false;
};

}  // namespace game
