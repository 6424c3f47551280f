#pragma once

#include <string>
#include <string_view>

namespace engine {

// The persistent key-value settings store: typed entries (int, float, text) under text keys.
// Each key holds one entry whose kind is set by the last write; reading it as another kind
// returns the caller's default. Every write is durable on its own; nothing needs a commit.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;

  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes are already durable; kept for callers that ask for a save.
  virtual void Save() {}
};

}  // namespace engine
