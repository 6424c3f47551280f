#include "engine/storage/sqlite_settings_store.hpp"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The entry kinds as stored in the `kind` column.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindText = 3;

// Another connection on the same file may hold the write lock for a moment; writes run on the
// main thread, so the wait is kept short.
constexpr int kBusyTimeoutMs = 200;

// `real_value` is declared without a type on purpose: a REAL column stores integral values as
// integers, which turns -0.0 into 0.0. Without a type the double is kept as written, and every
// float converts to a double and back exactly. SQLite cannot hold a NaN as a real (it becomes
// NULL), so a NaN float keeps its bit pattern in `int_value` instead.
constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "real_value, "
    "text_value TEXT"
    ") WITHOUT ROWID";
// SQLite matches names without regard to case, so "SETTINGS" would be taken for our table.
constexpr const char* kFindTable = "SELECT 1 FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, real_value, text_value FROM settings";
// ON CONFLICT(key) only prepares when `key` is unique, which rejects a foreign table of that name.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "real_value = excluded.real_value, text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Failures that mean the file holds something other than a readable settings database, as
// opposed to a file that cannot be reached at all (permissions, I/O, locks).
bool IsBadContent(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // schema: our table is missing columns or has no unique key
      return true;
    default:
      return false;
  }
}

// True when anything (a file, a folder, even a dangling link) has this name, or when it cannot
// be told, so a move never replaces an existing file.
bool Occupied(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL.
  const char* data = text.data() != nullptr ? text.data() : "";
  // SQLITE_STATIC: the text outlives the step, and bindings are cleared right after it.
  sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  const int bytes = sqlite3_column_bytes(row, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

}  // namespace

void SqliteSettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(ec ? file : std::move(absolute)));
  store->Start();
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(fs::path file) : file_(std::move(file)) {}

SqliteSettingsStore::~SqliteSettingsStore() { Disconnect(); }

void SqliteSettingsStore::Start() {
  if (file_.filename().empty()) {
    Debug::LogError("Settings store: " + Quoted(file_) +
                    " names no file; settings are kept in memory only and will not be saved.");
    return;
  }
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    Debug::LogError("Settings store: cannot create the folder " + Quoted(file_.parent_path()) + " for " +
                    Quoted(file_) + " (" + ec.message() +
                    "); settings are kept in memory only and will not be saved.");
    return;
  }

  std::string error;
  const OpenOutcome outcome = Connect(error);
  if (outcome == OpenOutcome::Opened) return;
  if (outcome == OpenOutcome::Failed) {
    Debug::LogError("Settings store: cannot open or create " + Quoted(file_) + " (" + error +
                    "); settings are kept in memory only and will not be saved.");
    return;
  }

  fs::path aside;
  std::string moveError;
  if (!MoveAside(aside, moveError)) {
    Debug::LogError("Settings store: " + Quoted(file_) + " is not a readable settings database (" + error +
                    ") and could not be moved aside (" + moveError +
                    "); settings are kept in memory only and will not be saved.");
    return;
  }
  Debug::LogError("Settings store: " + Quoted(file_) + " is not a readable settings database (" + error +
                  "); moved it to " + Quoted(aside) + " and started with empty settings.");
  if (Connect(error) != OpenOutcome::Opened) {
    Debug::LogError("Settings store: cannot create a new " + Quoted(file_) + " (" + error +
                    "); settings are kept in memory only and will not be saved.");
  }
}

SqliteSettingsStore::OpenOutcome SqliteSettingsStore::Connect(std::string& error) {
  const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  OpenOutcome outcome = OpenOutcome::Opened;
  if (rc != SQLITE_OK) {
    error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    outcome = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT ? OpenOutcome::BadContent
                                                                             : OpenOutcome::Failed;
  } else {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Closing a connection to an unreadable file would delete a journal beside it; keep the
    // journal until the file has proved readable, so it can be moved aside with the file.
    int persistJournal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistJournal);
    outcome = Prepare(error);
    if (outcome == OpenOutcome::Opened) {
      persistJournal = 0;
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistJournal);
    }
  }
  if (outcome != OpenOutcome::Opened) {
    Disconnect();
    cache_.DeleteAll();  // drop whatever a half-read file delivered
  }
  return outcome;
}

SqliteSettingsStore::OpenOutcome SqliteSettingsStore::Prepare(std::string& error) {
  const auto fail = [&](int rc) {
    error = sqlite3_errmsg(db_);
    return IsBadContent(rc) ? OpenOutcome::BadContent : OpenOutcome::Failed;
  };
  const auto prepare = [&](const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc;
  };

  // Nothing in the file changes until it has passed these read-only checks, so a file that is
  // moved aside keeps exactly the bytes it had.
  // A full check of the file is cheap at this size and catches damage outside our table too.
  Statement check;
  if (int rc = prepare("PRAGMA quick_check", check); rc != SQLITE_OK) return fail(rc);
  if (int rc = sqlite3_step(check.get()); rc != SQLITE_ROW) return fail(rc);
  if (const std::string_view verdict = ColumnText(check.get(), 0); verdict != "ok") {
    error = "integrity check: " + std::string(verdict);
    return OpenOutcome::BadContent;
  }
  check.reset();

  Statement existing;
  if (int rc = prepare(kFindTable, existing); rc != SQLITE_OK) return fail(rc);
  const int found = sqlite3_step(existing.get());
  if (found != SQLITE_ROW && found != SQLITE_DONE) return fail(found);
  existing.reset();
  Statement select;
  const auto prepareAll = [&]() {
    int rc = prepare(kSelectAll, select);
    if (rc == SQLITE_OK) rc = prepare(kUpsert, upsert_);
    if (rc == SQLITE_OK) rc = prepare(kDelete, delete_);
    if (rc == SQLITE_OK) rc = prepare(kDeleteAll, deleteAll_);
    return rc;
  };
  // Something named like our table must be our table: the statements prepare against it only
  // when it has our columns and a unique key.
  if (found == SQLITE_ROW) {
    if (int rc = prepareAll(); rc != SQLITE_OK) return fail(rc);
  }

  Statement journal;
  if (int rc = prepare("PRAGMA journal_mode=WAL", journal); rc != SQLITE_OK) return fail(rc);
  if (int rc = sqlite3_step(journal.get()); rc != SQLITE_ROW) return fail(rc);
  if (const std::string_view mode = ColumnText(journal.get(), 0); mode != "wal") {
    Debug::LogWarning("Settings store: " + Quoted(file_) + " cannot use a WAL journal here; it keeps the \"" +
                      std::string(mode) + "\" journal.");
  }
  journal.reset();

  // Full sync makes each committed write survive a power loss, not only a crash of the game.
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return fail(rc);
  }
  if (found == SQLITE_DONE) {
    if (int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    if (int rc = prepareAll(); rc != SQLITE_OK) return fail(rc);
  }

  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) LoadRow(select.get());
  if (rc != SQLITE_DONE) return fail(rc);
  return OpenOutcome::Opened;
}

void SqliteSettingsStore::LoadRow(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    Debug::LogError("Settings store: ignoring an entry without a text key in " + Quoted(file_) + ".");
    return;
  }
  const std::string_view key = ColumnText(row, 0);
  const sqlite3_int64 kind = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : 0;
  const int intType = sqlite3_column_type(row, 2);
  const int realType = sqlite3_column_type(row, 3);

  if (kind == kKindInt && intType == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      cache_.SetInt(key, static_cast<int>(value));
      return;
    }
  } else if (kind == kKindFloat && realType == SQLITE_FLOAT) {
    const double value = sqlite3_column_double(row, 3);
    if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
      cache_.SetFloat(key, static_cast<float>(value));
      return;
    }
  } else if (kind == kKindFloat && realType == SQLITE_NULL && intType == SQLITE_INTEGER) {
    const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
    if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max()) {
      cache_.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      return;
    }
  } else if (kind == kKindText && sqlite3_column_type(row, 4) == SQLITE_TEXT) {
    cache_.SetString(key, ColumnText(row, 4));
    return;
  }
  // Leave the row in the file: a later write of this key replaces it, nothing else touches it.
  Debug::LogError("Settings store: ignoring the malformed entry \"" + std::string(key) + "\" in " +
                  Quoted(file_) + ".");
}

bool SqliteSettingsStore::MoveAside(fs::path& aside, std::string& error) const {
  constexpr int kMaxAttempts = 10000;
  for (int n = 1; n <= kMaxAttempts; ++n) {
    const fs::path candidate = WithSuffix(file_, ".corrupt-" + std::to_string(n));
    if (Occupied(candidate) || Occupied(WithSuffix(candidate, "-wal")) || Occupied(WithSuffix(candidate, "-shm"))) {
      continue;
    }
    std::error_code ec;
    fs::rename(file_, candidate, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    // A journal left beside the file belongs to the moved database; it goes with it, or SQLite
    // would replay it into the new file.
    for (const std::string_view suffix : {std::string_view("-wal"), std::string_view("-shm")}) {
      const fs::path journal = WithSuffix(file_, suffix);
      if (!Occupied(journal)) continue;
      fs::rename(journal, WithSuffix(candidate, suffix), ec);
      if (ec) {
        error = "moved the file to " + Quoted(candidate) + " but not its journal " + Quoted(journal) + ": " +
                ec.message();
        return false;
      }
    }
    aside = candidate;
    return true;
  }
  error = "every name up to " + Quoted(WithSuffix(file_, ".corrupt-" + std::to_string(kMaxAttempts))) +
          " is taken";
  return false;
}

void SqliteSettingsStore::Changes::Add(std::string_view key, Change change) {
  if (auto it = keys.find(key); it != keys.end()) {
    it->second = std::move(change);
  } else {
    keys.emplace(std::string(key), std::move(change));
  }
}

void SqliteSettingsStore::Changes::DeleteAll() {
  keys.clear();
  deleteAll = true;
}

void SqliteSettingsStore::Changes::AddAll(Changes&& later) {
  if (later.deleteAll) DeleteAll();
  for (auto& [key, change] : later.keys) Add(key, std::move(change));
  later = Changes{};
}

bool SqliteSettingsStore::Run(std::string_view key, const Change& change, std::string& error) {
  sqlite3_stmt* statement = change ? upsert_.get() : delete_.get();
  BindText(statement, 1, key);
  if (change) {
    if (const int* value = std::get_if<int>(&*change)) {
      sqlite3_bind_int(statement, 2, kKindInt);
      sqlite3_bind_int(statement, 3, *value);
    } else if (const float* real = std::get_if<float>(&*change)) {
      sqlite3_bind_int(statement, 2, kKindFloat);
      if (std::isnan(*real)) {
        sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
      } else {
        sqlite3_bind_double(statement, 4, static_cast<double>(*real));
      }
    } else {
      sqlite3_bind_int(statement, 2, kKindText);
      BindText(statement, 5, std::get<std::string>(*change));
    }
  }
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  if (!done) error = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

bool SqliteSettingsStore::RunDeleteAll(std::string& error) {
  const bool done = sqlite3_step(deleteAll_.get()) == SQLITE_DONE;
  if (!done) error = sqlite3_errmsg(db_);
  sqlite3_reset(deleteAll_.get());
  return done;
}

bool SqliteSettingsStore::RunAll(const Changes& changes, std::string& error) {
  if (changes.deleteAll && !RunDeleteAll(error)) return false;
  for (const auto& [key, change] : changes.keys)
    if (!Run(key, change, error)) return false;
  return true;
}

void SqliteSettingsStore::RollBack() {
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteSettingsStore::Begin(bool wait, std::string& error) {
  if (!wait) sqlite3_busy_timeout(db_, 0);
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
  if (!wait) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return rc == SQLITE_OK;
}

bool SqliteSettingsStore::FlushPending(bool wait, std::string& error) {
  if (pending_.Empty()) return true;
  if (!Begin(wait, error)) return false;
  bool written = RunAll(pending_, error);
  if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    written = false;
  }
  if (!written) {
    RollBack();
    return false;
  }
  pending_ = Changes{};
  return true;
}

std::vector<std::string> SqliteSettingsStore::PendingKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, change] : pending_.keys) keys.push_back(key);
  return keys;
}

std::string SqliteSettingsStore::PendingKeyList() const {
  std::string list = pending_.deleteAll ? "(every entry deleted)" : "";
  for (const auto& [key, change] : pending_.keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  return list;
}

bool SqliteSettingsStore::WritePending(bool wait, std::string& error) {
  const std::string keys = PendingKeyList();
  if (!FlushPending(wait, error)) return false;
  Debug::Log("Settings store: wrote the pending changes of " + keys + " to " + Quoted(file_) + ".");
  return true;
}

template <typename RunChange, typename RecordChange>
void SqliteSettingsStore::Apply(std::string_view what, RunChange run, RecordChange record) {
  if (db_ == nullptr) return;
  std::string error;
  if (transactionOpen_) {
    if (run(error)) {
      record(inTransaction_);
      return;
    }
    // The transaction may be gone with the failure: none of it stays, and the whole group is
    // written later instead.
    RollBack();
    transactionOpen_ = false;
    groupDeferred_ = true;
    Changes group = std::move(inTransaction_);
    inTransaction_ = Changes{};
    group.AddAll(std::move(pending_));
    pending_ = std::move(group);
    record(pending_);
    Debug::LogError("Settings store: could not " + std::string(what) + " in " + Quoted(file_) + " (" + error +
                    "); the write group is kept pending and written whole later.");
    return;
  }
  if (groupDeferred_) {
    record(pending_);  // written with its group
    return;
  }
  if (!pending_.Empty()) {
    // After the changes before it, never ahead of them.
    record(pending_);
    WritePending(false, error);
    return;
  }
  if (run(error)) return;
  record(pending_);
  Debug::LogError("Settings store: could not " + std::string(what) + " in " + Quoted(file_) + " (" + error +
                  "); the change is kept pending and written with a later one.");
}

void SqliteSettingsStore::Write(std::string_view key, Change change) {
  const std::string what = std::string(change ? "save" : "delete") + " \"" + std::string(key) + "\"";
  Apply(
      what, [&](std::string& error) { return Run(key, change, error); },
      [&](Changes& into) { into.Add(key, change); });
}

void SqliteSettingsStore::OpenGroup() {
  if (db_ == nullptr) return;
  std::string error;
  if (!Begin(true, error)) {
    // Another process holds the lock beyond the busy time-out: the group's writes wait with the
    // pending changes and are written together when the group ends.
    groupDeferred_ = true;
    return;
  }
  transactionOpen_ = true;
  // Changes still pending from before go first, in the same transaction.
  if (!RunAll(pending_, error)) {
    RollBack();
    transactionOpen_ = false;
    groupDeferred_ = true;
    return;
  }
  inTransaction_ = std::move(pending_);
  pending_ = Changes{};
}

void SqliteSettingsStore::CloseGroup() {
  if (db_ == nullptr) return;
  std::string error;
  if (transactionOpen_) {
    transactionOpen_ = false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      inTransaction_ = Changes{};
      return;
    }
    error = sqlite3_errmsg(db_);
    RollBack();
    Changes group = std::move(inTransaction_);
    inTransaction_ = Changes{};
    group.AddAll(std::move(pending_));
    pending_ = std::move(group);
  } else if (groupDeferred_) {
    groupDeferred_ = false;
    if (FlushPending(true, error)) return;
  } else {
    return;
  }
  Debug::LogError("Settings store: could not store a write group in " + Quoted(file_) + " (" + error + "); " +
                  PendingKeyList() + " are kept pending and written together later.");
}

void SqliteSettingsStore::Save() {
  if (db_ == nullptr || InWriteGroup() || pending_.Empty()) return;
  std::string error;
  WritePending(true, error);
}

void SqliteSettingsStore::Disconnect() {
  if (db_ != nullptr && transactionOpen_) {
    transactionOpen_ = false;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      RollBack();
      Changes group = std::move(inTransaction_);
      group.AddAll(std::move(pending_));
      pending_ = std::move(group);
    }
  }
  inTransaction_ = Changes{};
  groupDeferred_ = false;
  if (db_ != nullptr && !pending_.Empty()) {
    std::string error;
    if (!WritePending(true, error)) {
      Debug::LogError("Settings store: could not write " + PendingKeyList() + " to " + Quoted(file_) + " (" + error +
                      "); these changes are not saved.");
    }
  }
  pending_ = Changes{};
  upsert_.reset();
  delete_.reset();
  deleteAll_.reset();
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  cache_.SetInt(key, value);
  Write(key, Change(std::in_place, std::in_place_type<int>, value));
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  cache_.SetFloat(key, value);
  Write(key, Change(std::in_place, std::in_place_type<float>, value));
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  Write(key, Change(std::in_place, std::in_place_type<std::string>, value));
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  return cache_.GetFloat(key, defaultValue);
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  Write(key, std::nullopt);
}

void SqliteSettingsStore::DeleteAll() {
  cache_.DeleteAll();
  Apply(
      "delete all settings", [&](std::string& error) { return RunDeleteAll(error); },
      [](Changes& into) { into.DeleteAll(); });
}

}  // namespace engine
