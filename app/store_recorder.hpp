#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/settings_store.hpp"

namespace app {

// A settings store laid over another that notes, for every key written, the value it had before
// the first write and the value it has now, so the player can say what an action changed. Values
// are noted as text ("(none)" for a key that was absent); keys written back to their old value
// are not reported.
class StoreRecorder final : public engine::SettingsStore {
 public:
  struct Change {
    std::string key;
    std::string before;
    std::string after;
  };

  explicit StoreRecorder(std::unique_ptr<engine::SettingsStore> inner) : inner_(std::move(inner)) {}

  // The changes since the last call, in the order their keys were first written.
  std::vector<Change> TakeChanges();

  static constexpr const char* kAbsent = "(none)";

  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override { return inner_->GetInt(key, defaultValue); }
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
    return inner_->GetFloat(key, defaultValue);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_->GetString(key, defaultValue);
  }
  [[nodiscard]] bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override { inner_->Save(); }

 protected:
  void OpenGroup() override { inner_->BeginWriteGroup(); }
  void CloseGroup() override { inner_->EndWriteGroup(); }

 private:
  enum class Kind { Int, Float, Text };
  struct Written {
    std::string key;
    Kind kind;
    std::string before;
  };
  // Notes the key's value before its first write, read as `kind`.
  void Note(std::string_view key, Kind kind);
  [[nodiscard]] std::string Read(const std::string& key, Kind kind) const;

  std::unique_ptr<engine::SettingsStore> inner_;
  std::vector<Written> written_;
};

}  // namespace app
