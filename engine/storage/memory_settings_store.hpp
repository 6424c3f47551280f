#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/storage/settings_store.hpp"

namespace engine {

// A settings store that lives only in memory: the store tests use, and the cache behind the
// SQLite store. One entry per key; the kind is whatever the last write made it.
class MemorySettingsStore final : public SettingsStore {
 public:
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  [[nodiscard]] bool HasKey(std::string_view key) const override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  using Entry = std::variant<int, float, std::string>;

  // Lets lookups take a string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  void Put(std::string_view key, Entry entry);

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
};

}  // namespace engine
