#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
// store keeps working in memory only. Both cases are logged as errors. A write that fails later
// is logged and the in-memory value still changes.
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

  // Resets the upsert statement and binds the key and kind; the caller binds the value.
  sqlite3_stmt* BeginUpsert(std::string_view key, int kind);
  // Runs a write statement and logs a failure; `action` and `key` only name it in the log.
  void Execute(sqlite3_stmt* statement, std::string_view action, std::optional<std::string_view> key);

  std::filesystem::path file_;
  MemorySettingsStore cache_;
  sqlite3* db_ = nullptr;
  Statement upsert_;
  Statement delete_;
  Statement deleteAll_;
  bool transactionOpen_ = false;
};

}  // namespace engine
