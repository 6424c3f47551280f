#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store kept in an SQLite file. Every entry is also held in memory, so reads never
// touch the disk; each change is written through at once as its own autocommit statement (WAL
// journal, full sync), so every write is durable on its own; a write group is one transaction.
//
// Opening never fails the game: a file that is not a readable settings database is moved aside
// to "<name>.corrupt-<n>" and the store starts empty; when no file can be opened or created the
// store keeps working in memory only. Both cases are logged as errors.
//
// A write that cannot get through (another process holds the database's lock beyond the busy
// time-out, or the disk fails) is logged and kept pending; the in-memory value still changes.
// Pending changes are written together, in one transaction, with the next write that gets
// through, at `Save`, or when the store closes; what still cannot be written then is logged as
// not saved. A write group whose transaction cannot be had joins them whole, so the file holds
// all of a group or none of it, never a part.
class SqliteSettingsStore final : public SettingsStore {
 public:
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  [[nodiscard]] bool HasKey(std::string_view key) const override;

  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Writes the pending changes, waiting for the lock up to the busy time-out.
  void Save() override;

  // The keys whose changes are not on disk yet, in key order.
  [[nodiscard]] std::vector<std::string> PendingKeys() const;

  // False when the store fell back to memory-only operation at open.
  [[nodiscard]] bool IsPersistent() const { return db_ != nullptr; }
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 protected:
  // One transaction for the whole group.
  void OpenGroup() override;
  void CloseGroup() override;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // How an attempt to open the file ended.
  enum class OpenOutcome {
    Opened,
    BadContent,  // the file is there but is not a readable settings database
    Failed,      // the file cannot be opened or created at all
  };

  explicit SqliteSettingsStore(std::filesystem::path file);

  void Start();
  OpenOutcome Connect(std::string& error);
  OpenOutcome Prepare(std::string& error);
  void LoadRow(sqlite3_stmt* row);
  bool MoveAside(std::filesystem::path& aside, std::string& error) const;
  void Disconnect();

  // One change of a key as it is written to the file; no value is a deletion.
  using Change = std::optional<std::variant<int, float, std::string>>;
  // Changes by key, and whether all entries were deleted before them.
  struct Changes {
    std::map<std::string, Change, std::less<>> keys;
    bool deleteAll = false;
    [[nodiscard]] bool Empty() const { return keys.empty() && !deleteAll; }
    void Add(std::string_view key, Change change);
    void DeleteAll();
    void AddAll(Changes&& later);
  };

  // Writes one change: in the open transaction, on its own, or to the pending changes.
  void Write(std::string_view key, Change change);
  // The same for any change: `run(error)` writes it, `record(changes)` notes it in a set.
  template <typename RunChange, typename RecordChange>
  void Apply(std::string_view what, RunChange run, RecordChange record);
  // Runs the statements of one change or of a set; false (with `error`) when one failed.
  bool Run(std::string_view key, const Change& change, std::string& error);
  bool RunDeleteAll(std::string& error);
  bool RunAll(const Changes& changes, std::string& error);
  // BEGIN IMMEDIATE; `wait` waits for the lock up to the busy time-out, else fails at once.
  bool Begin(bool wait, std::string& error);
  void RollBack();
  // `FlushPending`, logging what it wrote.
  bool WritePending(bool wait, std::string& error);
  // Writes every pending change in one transaction.
  bool FlushPending(bool wait, std::string& error);
  [[nodiscard]] std::string PendingKeyList() const;

  std::filesystem::path file_;
  MemorySettingsStore cache_;
  sqlite3* db_ = nullptr;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
  bool transactionOpen_ = false;
  // The open group's transaction could not be had: its writes go to the pending changes.
  bool groupDeferred_ = false;
  // What the open transaction holds, returned to the pending changes if it fails.
  Changes inTransaction_;
  Changes pending_;
};

}  // namespace engine
