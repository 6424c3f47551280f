// Behaviour every settings store shares, run against the memory store and the SQLite store.
// "Reopen" closes and opens the SQLite file again, so the same cases prove persistence there.

#include "engine/storage/settings_store.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "scratch_folder.hpp"

namespace engine {
namespace {

using namespace std::string_literals;
using testing::ScratchFolder;

// The kinds below plug into the typed suite: Open makes a store and Reopen stands for a restart.
// This one has no file, so it ignores the folder.
struct MemoryStore {
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path&) {
    return std::make_unique<MemorySettingsStore>();
  }
  // Keeps the same object, since a new memory store would start empty and the cases that read
  // after Reopen would fail.
  static void Reopen(std::unique_ptr<SettingsStore>&, const std::filesystem::path&) {}
};

struct SqliteStore {
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder) {
    auto store = SqliteSettingsStore::Open(folder / "settings.db");
    // A store that fell back to memory would still answer reads, so this shows early that the file
    // is in use.
    EXPECT_TRUE(store->IsPersistent());
    return store;
  }
  static void Reopen(std::unique_ptr<SettingsStore>& store, const std::filesystem::path& folder) {
    // Closes the old connection before the next one opens; assigning the new store directly would
    // have both open on one file for a moment.
    store.reset();
    store = Open(folder);
  }
};

template <typename Kind>
class SettingsStoreTest : public ::testing::Test {
 protected:
  void Reopen() { Kind::Reopen(store_, folder_.Path()); }

  // Member order matters: store_ is opened from folder_'s path, so the folder must be built first,
  // and as destruction runs in reverse, the store closes before its folder is removed. log_ sits
  // between them and so covers both opening and closing.
  ScratchFolder folder_;
  LogCapture log_;
  std::unique_ptr<SettingsStore> store_ = Kind::Open(folder_.Path());
};

// Names the suites after their kind, as in SettingsStoreTest/Sqlite, in place of a type index.
// ScratchFolder turns that slash into an underscore for its folder name.
struct StoreName {
  template <typename Kind>
  static std::string GetName(int) {
    return std::is_same_v<Kind, MemoryStore> ? "Memory" : "Sqlite";
  }
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(SettingsStoreTest, StoreKinds, StoreName);

// Float equality can't prove an exact round trip: -0.0f equals 0.0f and NaN differs from itself,
// so bit patterns are compared.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TYPED_TEST(SettingsStoreTest, TypedValuesRoundTripExactly) {
  // Neither 42 nor 42.0f, the defaults used when reading back, occurs among the values, so a lost
  // entry can't pass as stored.
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"minus", -1}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"f.tenth", 0.1f},
      {"f.small", 1e-38f},
      {"f.denorm", std::numeric_limits<float>::denorm_min()},
      {"f.negzero", -0.0f},
      {"f.big", 3.4e38f},
      {"f.max", std::numeric_limits<float>::max()},
      {"f.lowest", std::numeric_limits<float>::lowest()},
      {"f.integral", 16777216.0f},
      {"f.inf", std::numeric_limits<float>::infinity()},
      {"f.neginf", -std::numeric_limits<float>::infinity()},
      {"f.nan", std::numeric_limits<float>::quiet_NaN()},
      {"f.nanpayload", std::bit_cast<float>(std::uint32_t{0xFFC12345})},
  };
  // The s suffix on t.nul keeps three characters; as a plain literal the text would end at the
  // zero byte.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"t.empty", ""},
      {"t.unicode", "Größe 日本語 🏍"},
      {"t.sql", "a'; DROP TABLE settings;--"},
      {"t.nul", "a\0b"s},
      {"t.long", std::string(100000, 'x')},
      {"", "empty key"},
      {"a'; DROP TABLE x;--", "key with SQL"},
      {"\"quoted\" 'key' ?1 %", "key with quotes"},
      {"ключ", "unicode key"},
  };
  for (const auto& [key, value] : ints) this->store_->SetInt(key, value);
  for (const auto& [key, value] : floats) this->store_->SetFloat(key, value);
  for (const auto& [key, value] : texts) this->store_->SetString(key, value);
  // A default string_view has a null data pointer; it has to be stored as a present, empty text
  // and not as a missing value.
  this->store_->SetString("t.nullview", std::string_view());

  this->Reopen();

  for (const auto& [key, value] : ints) EXPECT_EQ(this->store_->GetInt(key, 42), value) << key;
  for (const auto& [key, value] : floats) {
    EXPECT_EQ(Bits(this->store_->GetFloat(key, 42.0f)), Bits(value)) << key;
  }
  for (const auto& [key, value] : texts) EXPECT_EQ(this->store_->GetString(key, "default"), value) << key;
  EXPECT_TRUE(this->store_->HasKey("t.nullview"));
  EXPECT_EQ(this->store_->GetString("t.nullview", "default"), "");
  EXPECT_EQ(this->log_.Count(LogLevel::Error), 0u);
}

// A write group (nested too) keeps every write visible at once and stores all of them; an end
// without a beginning changes nothing.
TYPED_TEST(SettingsStoreTest, WriteGroupWritesAreSeenAtOnceAndKept) {
  this->store_->EndWriteGroup();
  {
    SettingsWriteGroup group(*this->store_);
    this->store_->SetInt("diamonds", 30);
    {
      SettingsWriteGroup nested(*this->store_);
      this->store_->SetString("name", "rider");
    }
    // nested ended just above, and its end must leave the outer group open.
    EXPECT_TRUE(this->store_->InWriteGroup());
    this->store_->SetInt("level", 2);
    EXPECT_EQ(this->store_->GetInt("diamonds"), 30);
  }
  EXPECT_FALSE(this->store_->InWriteGroup());
  this->Reopen();
  EXPECT_EQ(this->store_->GetInt("diamonds"), 30);
  EXPECT_EQ(this->store_->GetInt("level"), 2);
  EXPECT_EQ(this->store_->GetString("name"), "rider");
  EXPECT_EQ(this->log_.Count(LogLevel::Error), 0u);
}

TYPED_TEST(SettingsStoreTest, LastWriteDecidesTheKind) {
  // Valid only up to the first Reopen, which destroys the SQLite store behind it; later lines go
  // through store_ again.
  SettingsStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 7), 7);
  EXPECT_EQ(store.GetFloat("a", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("a", "none"), "none");

  store.SetInt("a", 1);
  store.SetString("a", "x");
  this->Reopen();
  EXPECT_TRUE(this->store_->HasKey("a"));
  // A getter of another kind gives its default: the text "x" replaced the int 1, so asking for an
  // int yields 7, not the old 1.
  EXPECT_EQ(this->store_->GetInt("a", 7), 7);
  EXPECT_EQ(this->store_->GetFloat("a", 2.5f), 2.5f);
  EXPECT_EQ(this->store_->GetString("a", "none"), "x");

  this->store_->SetFloat("a", 1.5f);
  this->Reopen();
  EXPECT_EQ(this->store_->GetString("a", "none"), "none");
  EXPECT_EQ(this->store_->GetInt("a", 7), 7);
  EXPECT_EQ(this->store_->GetFloat("a", 2.5f), 1.5f);

  // A text that looks like a number is still text.
  this->store_->SetString("a", "3");
  this->store_->SetInt("b", 3);
  this->Reopen();
  EXPECT_EQ(this->store_->GetInt("a", 7), 7);
  EXPECT_EQ(this->store_->GetString("b", "none"), "none");
  // Numbers are not converted either: the int 3 read as a float gives 2.5, not 3.0.
  EXPECT_EQ(this->store_->GetFloat("b", 2.5f), 2.5f);
  EXPECT_EQ(this->store_->GetInt("b", 7), 3);
}

TYPED_TEST(SettingsStoreTest, DeletesPersist) {
  SettingsStore& store = *this->store_;
  store.SetInt("keep", 1);
  store.SetFloat("drop", 2.0f);
  store.SetString("other", "x");
  store.DeleteKey("drop");
  // Deleting an absent key is no error, as the log count at the end confirms.
  store.DeleteKey("never-written");
  this->Reopen();
  EXPECT_FALSE(this->store_->HasKey("drop"));
  EXPECT_EQ(this->store_->GetFloat("drop", 9.0f), 9.0f);
  EXPECT_EQ(this->store_->GetInt("keep", 0), 1);
  EXPECT_EQ(this->store_->GetString("other"), "x");

  this->store_->DeleteAll();
  this->Reopen();
  EXPECT_FALSE(this->store_->HasKey("keep"));
  EXPECT_FALSE(this->store_->HasKey("other"));

  // The store is usable after clearing it.
  this->store_->SetInt("keep", 5);
  this->Reopen();
  EXPECT_EQ(this->store_->GetInt("keep", 0), 5);
  EXPECT_EQ(this->log_.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine
