#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where a collider's settings report an assignment: a flag per slot kept by the physics world
// (the collider's slot among them), set to 1; no flags while the collider is out of the world
// (engine use).
struct SettingsNotice {
  std::vector<std::uint8_t>* flags = nullptr;
  std::uint32_t slot = 0;

  void Tell() const {
    if (flags) (*flags)[slot] = 1;
  }
};

// A field of a collider that its shape or filter is made from. It reads as its value
// (`Vector3 v = box->size`, `box->size * 0.5f`); assigning it (`box->size = v`) tells the
// collider's notice, so that the physics step looks at the collider again. Its members are read
// through the value (`box->size.Get().x`): a member written in place would tell nothing.
template <typename T>
class ColliderSetting {
 public:
  ColliderSetting(const SettingsNotice& notice, T value) : value_(value), notice_(&notice) {}
  ColliderSetting(const ColliderSetting&) = delete;

  ColliderSetting& operator=(const T& value) {
    value_ = value;
    notice_->Tell();
    return *this;
  }
  ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }

  operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor): reads like the value
  [[nodiscard]] const T& Get() const { return value_; }

 private:
  T value_;
  const SettingsNotice* notice_;
};

}  // namespace engine
