/*
 * Keeps typed settings in a hash map of variants. The setters wrap a value in an entry of a stated
 * kind and pass it to Put, which adds the key or replaces the old entry, kind included. The
 * getters return a value only when the kind matches and never convert.
 */
#include "engine/storage/memory_settings_store.hpp"

#include <utility>

namespace engine {

void MemorySettingsStore::Put(std::string_view key, Entry entry) {
  // The lookup works on the view itself; a std::string key is built only for a new entry.
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second = std::move(entry);
  } else {
    entries_.emplace(std::string(key), std::move(entry));
  }
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Put(key, Entry(std::in_place_type<int>, value)); }

void MemorySettingsStore::SetFloat(std::string_view key, float value) {
  Put(key, Entry(std::in_place_type<float>, value));
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  // The text is copied into a string the entry owns, so the caller's view need not outlive the
  // call.
  Put(key, Entry(std::in_place_type<std::string>, value));
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  // get_if gives null for another kind: after SetFloat with 3.0, GetInt returns the default, not
  // 3.
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

// True for an entry of any kind, so a getter may still return its default for this key.
bool MemorySettingsStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void MemorySettingsStore::DeleteKey(std::string_view key) {
  if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

void MemorySettingsStore::DeleteAll() { entries_.clear(); }

}  // namespace engine
