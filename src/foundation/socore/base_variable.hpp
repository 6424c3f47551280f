#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/core/data_asset.hpp"
#include "engine/core/event.hpp"
#include "engine/core/log.hpp"

namespace game::SOCore {

// An observable value kept in a data asset and shared by the components that reference the
// asset, optionally kept in the settings store under the key authored on the asset.
//
// Assigning `Value` sets it, raises `ValueChanged` (even for an equal value), calls
// `OnValueChange` and then saves. Enabling the asset checks its key against the registry of
// its value type and loads the stored value without raising, clamping or saving.
template <typename T>
class BaseVariable : public engine::DataAsset {
 public:
  engine::Event<T> ValueChanged{"SOCore.ValueChanged"};

  // Authored on the asset.
  bool saveable = false;
  std::string saveKey;
  bool resetable = false;
  T baseValue{};

  ~BaseVariable() override { ForgetKeys(); }

  [[nodiscard]] T Value() const { return value_; }
  void SetValue(T value) {
    value_ = value;
    if (!ValueChanged.Empty()) ValueChanged.Raise(value);
    OnValueChange();
    if (saveable) Save();
  }
  [[nodiscard]] bool Resetable() const { return resetable; }
  operator T() const { return value_; }  // NOLINT: reads as the value, as the asset is used

  virtual void Save() = 0;
  virtual void Load() = 0;
  virtual void OnValueChange() {}

  // Empties every value type's key registry (tests start each case from a fresh process).
  static void ResetForTests() { saveKeys_.clear(); }

 protected:
  BaseVariable(std::string name, T value) : engine::DataAsset(std::move(name)), value_(value) {}

  void OnEnable() override {
    if (!saveable) return;
    if (CheckKey()) Load();
  }

  T value_{};

 private:
  struct Claim {
    const BaseVariable* variable = nullptr;
    std::string assetName;
  };

  bool CheckKey() {
    if (saveKey.empty()) {
      engine::Debug::LogError(Name() + " variable is set as saveable, but save key is empty");
      saveable = false;
      return false;
    }
    auto [it, added] = saveKeys_.try_emplace(saveKey, Claim{this, Name()});
    if (!added && it->second.variable != this)
      engine::Debug::LogError(Name() + " variable is set as saveable, but save key is already used on " +
                              it->second.assetName);
    return true;
  }

  // A destroyed asset gives its keys up, so a later asset at the same address is not mistaken
  // for it.
  void ForgetKeys() {
    std::erase_if(saveKeys_, [this](const auto& entry) { return entry.second.variable == this; });
  }

  inline static std::map<std::string, Claim, std::less<>> saveKeys_;
};

}  // namespace game::SOCore
