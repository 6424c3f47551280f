#pragma once

#include <string>
#include <string_view>

namespace engine {

// The persistent key-value settings store: typed entries (int, float, text) under text keys.
// Each key holds one entry whose kind is set by the last write; reading it as another kind
// returns the caller's default. Every write is durable on its own; nothing needs a commit.
//
// A write group binds several writes into one: inside `BeginWriteGroup` .. `EndWriteGroup`
// every write is seen at once by reads, but it reaches the disk with the others of the group or
// not at all (a process killed inside the group leaves the store as it was before). Groups nest;
// the outermost end commits. Use `SettingsWriteGroup` rather than the pair of calls.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  void BeginWriteGroup() {
    if (groupDepth_++ == 0) OpenGroup();
  }
  void EndWriteGroup() {
    if (groupDepth_ == 0) return;  // unbalanced end: nothing is open
    if (--groupDepth_ == 0) CloseGroup();
  }
  [[nodiscard]] bool InWriteGroup() const { return groupDepth_ > 0; }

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

 protected:
  // The outermost group opens and ends; a store that writes through starts and commits its
  // transaction here. The in-memory store has nothing to bind.
  virtual void OpenGroup() {}
  virtual void CloseGroup() {}

 private:
  int groupDepth_ = 0;
};

// Scoped write group: the writes made while it lives are stored together.
class SettingsWriteGroup {
 public:
  explicit SettingsWriteGroup(SettingsStore& store) : store_(store) { store_.BeginWriteGroup(); }
  ~SettingsWriteGroup() { store_.EndWriteGroup(); }
  SettingsWriteGroup(const SettingsWriteGroup&) = delete;
  SettingsWriteGroup& operator=(const SettingsWriteGroup&) = delete;

 private:
  SettingsStore& store_;
};

}  // namespace engine
