// The SQLite store's own duties: the file on disk, damaged files, and failures to write.

#include "engine/storage/sqlite_settings_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "scratch_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as empty, so comparing a missing file with non-empty bytes
// fails instead of passing unnoticed.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Repeatable filler: byte i is i * 131 + salt cut to eight bits, so salt 7 gives 7, 138, 13.
// Different salts differ at every position, which lets a test tell two damaged files apart.
std::string Garbage(std::size_t size, unsigned char salt) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131u + salt) & 0xffu);
  return bytes;
}

// A second connection to the file, as another tool would open it.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  // Closing also rolls back a transaction left open, so a lock taken through Exec ends with the
  // object at the latest.
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message != nullptr ? message : "");
    sqlite3_free(message);
  }
  // Gives the first column of the first row as text, or an empty string when the query fails or
  // finds no row.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The text had to be copied first, because it belongs to the statement. Finalizing also ends
    // the read, so a later query on this connection sees newer commits.
    sqlite3_finalize(statement);
    return text;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  fs::path file_ = folder_.Path() / "settings.db";
  LogCapture log_;
};

TEST_F(SqliteSettingsStoreTest, CreatesFoldersAndKeepsAWalDatabase) {
  const fs::path file = folder_.Path() / "nested" / "deeper" / "settings.db";
  {
    auto store = SqliteSettingsStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("level", 3);
    // Written through at once: another connection sees it while the store is still open.
    RawDatabase raw(file);
    EXPECT_EQ(raw.Text("SELECT int_value FROM settings WHERE key = 'level'"), "3");
    // WAL mode is recorded in the database file, so a fresh connection reports it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

// A process killed inside a write group leaves none of the group's writes; one that ends the
// group stores them all. The child is killed (no destructors run) at the marked point.
TEST_F(SqliteSettingsStoreTest, WriteGroupIsStoredWholeOrNotAtAll) {
  // Both cases start from 10 and 1 and set out to write 30 and 2. Finding 30 and 1 would mean that
  // half a group had been stored.
  struct Case {
    const char* name;
    bool killInsideGroup;
    int diamonds;
    int level;
  };
  for (const Case& c : {Case{"killed between the writes", true, 10, 1}, Case{"group ended", false, 30, 2}}) {
    SCOPED_TRACE(c.name);
    {
      auto store = SqliteSettingsStore::Open(file_);
      // Resets the values on each pass, since both cases share file_. The block closes the store
      // before the fork, because an SQLite connection must not be carried into a child process.
      store->SetInt("diamonds", 10);
      store->SetInt("level", 1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
      auto store = SqliteSettingsStore::Open(file_);
      {
        SettingsWriteGroup group(*store);
        store->SetInt("diamonds", 30);
        // _exit skips destructors, so the group is never ended and the 30 written above must not
        // show up later.
        if (c.killInsideGroup) ::_exit(0);
        store->SetInt("level", 2);
        {
          SettingsWriteGroup nested(*store);  // nested groups commit with the outermost
        }
        // The exit code carries the result, because a failed expectation in the child would not be
        // counted in the parent.
        if (store->GetInt("level") != 2) ::_exit(1);  // reads see the group's writes at once
      }
      ::_exit(0);  // ended group: stored before the kill
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = SqliteSettingsStore::Open(file_);
    EXPECT_EQ(store->GetInt("diamonds"), c.diamonds);
    EXPECT_EQ(store->GetInt("level"), c.level);
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

struct DamagedFile {
  const char* name;
  // Prepares the damaged file (and anything beside it) and returns the bytes the file held.
  std::string (*make)(const fs::path& file);
};

const DamagedFile kDamagedFiles[] = {
    {"binary garbage",
     [](const fs::path& file) {
       WriteFile(file, Garbage(4096, 7));
       return ReadFile(file);
     }},
    {"short text",
     [](const fs::path& file) {
       WriteFile(file, "not a database");
       return ReadFile(file);
     }},
    {"garbage with a journal beside it",
     [](const fs::path& file) {
       WriteFile(file, Garbage(8192, 3));
       // SQLite looks for the write-ahead log of a database under this name, so the log has to
       // move along with the damaged file instead of staying beside the new one.
       WriteFile(fs::path(file) += "-wal", Garbage(4096, 5));
       return ReadFile(file);
     }},
    {"database with a foreign settings table",
     [](const fs::path& file) {
       {
         // The connection closes at the end of this block, so the bytes read below are the
         // finished file. The table is valid SQL with other columns, which the store treats as
         // damage too.
         RawDatabase raw(file);
         raw.Exec("CREATE TABLE settings (name TEXT, value TEXT)");
         raw.Exec("INSERT INTO settings VALUES ('volume', 'loud')");
       }
       return ReadFile(file);
     }},
    {"database with a settings table without a unique key",
     [](const fs::path& file) {
       {
         RawDatabase raw(file);
         // Has a key column but nothing that keeps keys unique, which is enough for the store to
         // set the file aside.
         raw.Exec("CREATE TABLE settings (key TEXT, kind INTEGER, int_value, real_value, text_value)");
       }
       return ReadFile(file);
     }},
};

TEST_F(SqliteSettingsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.name);
    // A folder per entry keeps the cases apart: in a shared one the second damaged file would go
    // to .corrupt-2 and the path below would not fit.
    ScratchFolder folder;
    const fs::path file = folder.Path() / "settings.db";
    const fs::path aside = fs::path(file) += ".corrupt-1";
    // Looked up before and after make, so withJournal is true just for the entry that writes a
    // -wal file itself.
    const bool hadJournal = fs::exists(fs::path(file) += "-wal");
    const std::string original = damaged.make(file);
    const bool withJournal = !hadJournal && fs::exists(fs::path(file) += "-wal");
    log_.Clear();
    {
      auto store = SqliteSettingsStore::Open(file);
      ASSERT_TRUE(store->IsPersistent());
      EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"" + file.string() + "\""));
      EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"" + aside.string() + "\""));
      EXPECT_TRUE(ReadFile(aside) == original) << "the moved file differs from the damaged one";
      if (withJournal) {
        EXPECT_TRUE(ReadFile(fs::path(aside) += "-wal") == Garbage(4096, 5)) << "the journal was not kept";
      }
      // The foreign table holds a volume row; its content must not turn up in the new store.
      EXPECT_FALSE(store->HasKey("volume"));
      store->SetString("volume", "quiet");
    }
    log_.Clear();
    auto reopened = SqliteSettingsStore::Open(file);
    EXPECT_EQ(reopened->GetString("volume"), "quiet");
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  }
}

TEST_F(SqliteSettingsStoreTest, SecondDamagedFileTakesTheNextFreeName) {
  const std::string first = Garbage(2048, 1);
  const std::string second = Garbage(2048, 2);
  WriteFile(file_, first);
  // Moves the first file to .corrupt-1 and closes the new database at once, so that this store has
  // no connection open when the next line overwrites the file.
  SqliteSettingsStore::Open(file_).reset();
  WriteFile(file_, second);
  // A name taken by something else is skipped, not replaced.
  WriteFile(fs::path(file_) += ".corrupt-2", "someone else's file");
  log_.Clear();
  auto store = SqliteSettingsStore::Open(file_);

  const fs::path third = fs::path(file_) += ".corrupt-3";
  EXPECT_TRUE(ReadFile(fs::path(file_) += ".corrupt-1") == first);
  EXPECT_EQ(ReadFile(fs::path(file_) += ".corrupt-2"), "someone else's file");
  EXPECT_TRUE(ReadFile(third) == second);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"" + third.string() + "\""));
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SqliteSettingsStoreTest, UncreatableFolderFallsBackToMemory) {
  WriteFile(folder_.Path() / "plain-file", "x");
  // plain-file is a regular file, so no folder can be made below it, whatever rights the test runs
  // with.
  const fs::path file = folder_.Path() / "plain-file" / "sub" / "settings.db";
  auto store = SqliteSettingsStore::Open(file);

  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, file.string()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "memory only"));
  log_.Clear();
  store->SetInt("coins", 10);
  store->SetString("coins", "ten");
  EXPECT_EQ(store->GetString("coins"), "ten");
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteSettingsStoreTest, FailedWriteIsLoggedAndKeptInMemory) {
  auto store = SqliteSettingsStore::Open(file_);
  store->SetInt("coins", 1);
  {
    // Another connection holds the write lock, so the store's write cannot get through.
    RawDatabase raw(file_);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first write
    // and leave the store free to write.
    raw.Exec("BEGIN IMMEDIATE");
    log_.Clear();
    store->SetInt("coins", 2);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"coins\""));
    // Reads give the newest value although the file still holds 1.
    EXPECT_EQ(store->GetInt("coins"), 2);
    raw.Exec("ROLLBACK");
  }
  log_.Clear();
  // The next write that gets through takes the pending one with it.
  store->SetInt("gems", 3);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(store->PendingKeys().empty());

  store.reset();
  store = SqliteSettingsStore::Open(file_);
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(store->GetInt("gems"), 3);
}

// The run's end saves the level and its reward in one group while another process holds the
// database: the file gets both or neither, never the level without the diamonds.
TEST_F(SqliteSettingsStoreTest, AWriteGroupUnderAHeldLockIsWrittenWholeLater) {
  {
    auto store = SqliteSettingsStore::Open(file_);
    store->SetInt("level", 2);
    store->SetInt("diamonds", 38);
  }
  // Joins level and diamonds into one text, such as 2/38, read through a connection apart from the
  // store, so it shows committed values only.
  const auto onDisk = [&](RawDatabase& raw) {
    return raw.Text("SELECT int_value FROM settings WHERE key = 'level'") + "/" +
           raw.Text("SELECT int_value FROM settings WHERE key = 'diamonds'");
  };

  {
    SCOPED_TRACE("lock released in the middle of the group");
    auto store = SqliteSettingsStore::Open(file_);
    RawDatabase holder(file_);
    holder.Exec("BEGIN IMMEDIATE");
    {
      SettingsWriteGroup group(*store);
      store->SetInt("level", 3);
      // The lock is gone before the group ends, so its end can store both values; the level set
      // while the lock was held must not be lost.
      holder.Exec("ROLLBACK");
      store->SetInt("diamonds", 198);
      EXPECT_EQ(store->GetInt("level"), 3) << "reads see the group at once";
      RawDatabase reader(file_);
      EXPECT_EQ(onDisk(reader), "2/38") << "nothing of the group before it ends";
    }
    RawDatabase reader(file_);
    EXPECT_EQ(onDisk(reader), "3/198");
    EXPECT_TRUE(store->PendingKeys().empty());
  }
  // Nothing has cleared the log in this test so far, so setting the level under the lock must not
  // have logged an error either.
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

  {
    SCOPED_TRACE("lock held until the store closes");
    auto store = SqliteSettingsStore::Open(file_);
    RawDatabase holder(file_);
    holder.Exec("BEGIN IMMEDIATE");
    {
      SettingsWriteGroup group(*store);
      store->SetInt("level", 4);
      store->SetInt("diamonds", 358);
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "could not store a write group"));
    // The keys come sorted, not in writing order: level was set first.
    EXPECT_EQ(store->PendingKeys(), (std::vector<std::string>{"diamonds", "level"}));
    store->SetInt("coins", 5);  // a later write waits behind the group
    RawDatabase reader(file_);
    EXPECT_EQ(onDisk(reader), "3/198");
    log_.Clear();
    // holder still has the lock here, so closing can't save the pending writes, and the error has
    // to name all three keys.
    store.reset();
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"coins\", \"diamonds\", \"level\""));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "not saved"));
    EXPECT_EQ(onDisk(reader), "3/198");
  }

  {
    SCOPED_TRACE("pending changes written at the next group");
    auto store = SqliteSettingsStore::Open(file_);
    {
      RawDatabase holder(file_);
      holder.Exec("BEGIN IMMEDIATE");
      store->SetInt("level", 5);
      holder.Exec("ROLLBACK");
    }
    {
      SettingsWriteGroup group(*store);
      // Level 5 could not be written on its own and still waits; this group takes it along. Left
      // behind, the file would read 3/518.
      store->SetInt("diamonds", 518);
    }
    EXPECT_TRUE(store->PendingKeys().empty());
    RawDatabase reader(file_);
    EXPECT_EQ(onDisk(reader), "5/518");
  }
}

TEST_F(SqliteSettingsStoreTest, MalformedEntryIsSkippedAndLeftInTheFile) {
  SqliteSettingsStore::Open(file_)->SetInt("good", 1);
  {
    RawDatabase raw(file_);
    raw.Exec("INSERT INTO settings (key, kind, int_value) VALUES ('odd', 9, 1)");
    // 9999999999 is beyond the largest 32-bit int, 2147483647. In the next row the kind 4294967297
    // is 2^32 + 1, which cut to 32 bits would pass as kind 1.
    raw.Exec("INSERT INTO settings (key, kind, int_value) VALUES ('huge', 1, 9999999999)");
    raw.Exec("INSERT INTO settings (key, kind, int_value) VALUES ('wide kind', 4294967297, 1)");
  }
  log_.Clear();
  auto store = SqliteSettingsStore::Open(file_);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("good"), 1);
  EXPECT_FALSE(store->HasKey("odd"));
  EXPECT_FALSE(store->HasKey("huge"));
  EXPECT_FALSE(store->HasKey("wide kind"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"odd\""));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"huge\""));
  // Bad rows don't make the whole file count as damaged: it stays in place and its good entry is
  // kept.
  EXPECT_FALSE(fs::exists(fs::path(file_) += ".corrupt-1"));
  store.reset();
  RawDatabase raw(file_);
  // One good row plus the three malformed ones: loading skips them but deletes nothing.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM settings"), "4");
}

}  // namespace
}  // namespace engine
