/*
 * Checks the saved properties in Values, the difficulty figures computed from them, and the typed
 * access in Data. A property reads the settings store on its first use, converts or clamps what it
 * finds, and then answers from its cache; SetValue writes through to the store and calls the
 * subscribers. The caches are static, so a test that needs a fresh read must call
 * ResetFoundationStatics first. The last two tests create their own Engine instead of using the
 * fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/storage/sqlite_settings_store.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/data.hpp"
#include "src/foundation/values/values.hpp"

namespace {

using game::Conf;
using game::Values;

class ValuesTest : public foundation_testing::FoundationFixture {
 protected:
  // The same store the properties use, so a test can plant an entry behind a property's back or
  // look at the raw one.
  engine::SettingsStore& Store() { return Host().GetSettings(); }
};

TEST_F(ValuesTest, DifficultyFiguresByLevel) {
  // Distances as the float pipeline gives them (the log in double, narrowed); the comments give
  // them rounded to two decimals, as the game's design tables list them.
  struct Row {
    int level;
    int minTraffic;
    int maxTraffic;
    float requiredDistance;
  };
  // The distances are compared for exact equality, so they are written as the precise float
  // values; 3196.66 in place of 3196.65771484375 would fail.
  const Row rows[] = {
      {1, 0, 2, 800.0f},  // nearest(0.5) = 0: halves go to even
      {2, 0, 2, 2000.0f},
      {3, 1, 2, 2700.0f},
      {4, 1, 2, 3196.65771484375f},    // 3196.66
      {7, 2, 2, 4162.78515625f},       // 4162.79
      {10, 2, 3, 4778.5537109375f},    // 4778.55
      {14, 2, 4, 5359.443359375f},     // 5359.44
      {17, 3, 4, 5694.63671875f},      // 5694.64
      {21, 4, 4, 6059.443359375f},     // 6059.44
      {26, 4, 5, 6428.16064453125f},   // 6428.16
      {31, 4, 6, 6731.8203125f},       // (31 - 1) x 0.28333333f is exactly 8.5: traffic 8, not 9
      {50, 8, 8, 7557.10693359375f},   // 7557.11
      {1000, 142, 143, 12728.9765625f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    Values::level.SetValue(row.level);
    EXPECT_EQ(Values::MinTraffic(), row.minTraffic);
    EXPECT_EQ(Values::MaxTraffic(), row.maxTraffic);
    EXPECT_EQ(Values::RequiredDistance(), row.requiredDistance);
  }
}

TEST_F(ValuesTest, TrafficBoundsFollowTheLaneCount) {
  // With the two default lanes level 3 gives 1 and 2; twice the lanes doubles both.
  Conf::numberLanes = 4;
  Values::level.SetValue(3);  // traffic 1
  EXPECT_EQ(Values::MinTraffic(), 2);
  EXPECT_EQ(Values::MaxTraffic(), 4);
}

TEST_F(ValuesTest, EmptyStoreReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(Values::level.Value(), 1);
  EXPECT_EQ(Values::diamonds.Value(), 0);
  EXPECT_EQ(Values::vehicle.Value(), 0);
  EXPECT_EQ(Values::character.Value(), 0);
  for (int i = 0; i < Values::kVehicleCount; ++i) {
    EXPECT_EQ(Values::vehicleLevel[i].Value(), 0);
    EXPECT_EQ(Values::vehicleUnlocked[i].Value(), i == 0) << i;
  }
  for (int j = 0; j < Values::kCharacterCount; ++j) EXPECT_EQ(Values::characterUnlocked[j].Value(), j == 0) << j;
  // The keys are looked up after all the reads, so a getter that wrote its default back would be
  // caught. The indices 9 and 10 are the last vehicle and the last character.
  for (const char* key : {"level", "diamonds", "vehicle", "character", "vehicle_level_9", "vehicle_unlocked_0",
                          "character_unlocked_10"})
    EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(ValuesTest, WritesSaveAndNotifyOnlyOnChange) {
  std::vector<int> heard;
  Values::diamonds.OnValueChange.Add([&](int value) {
    heard.push_back(value);
    EXPECT_EQ(Values::diamonds.Value(), value);  // the new value is already cached
  });

  Store().SetInt("diamonds", 40);
  Values::diamonds.SetValue(40);  // before any read: saves and raises even though the store holds 40
  EXPECT_EQ(heard, std::vector<int>{40});

  Store().SetInt("diamonds", 7);  // a write by something else is not seen: the cache rules
  // Equal to the cached 40, so nothing is written and nobody is told: the store keeps its 7. The
  // 55 below differs from the cache and does overwrite it.
  Values::diamonds.SetValue(40);
  EXPECT_EQ(heard, std::vector<int>{40});
  EXPECT_EQ(Store().GetInt("diamonds"), 7);

  Values::diamonds.SetValue(55);
  EXPECT_EQ(heard, (std::vector<int>{40, 55}));
  EXPECT_EQ(Store().GetInt("diamonds"), 55);
}

TEST_F(ValuesTest, UpgradeLevelSubscriberReceivesTheNewLevel) {
  // No upgrade level is -1, so a subscriber that was never called would show.
  int received = -1;
  Values::vehicleLevel[3].OnValueChange.Add([&](int value) { received = value; });
  Values::vehicleLevel[3].SetValue(2);
  EXPECT_EQ(received, 2);
  EXPECT_EQ(Values::vehicleLevel[3].Value(), 2);
  EXPECT_EQ(Store().GetInt("vehicle_level_3"), 2);
}

TEST_F(ValuesTest, BooleansAreStoredAsTextAndReadInAnyCase) {
  Values::vehicleUnlocked[4].SetValue(true);
  Values::characterUnlocked[0].SetValue(false);
  EXPECT_EQ(Store().GetString("vehicle_unlocked_4"), "True");
  EXPECT_EQ(Store().GetString("character_unlocked_0"), "False");
  // The fallback of -1 comes back because the text "True" has no reading as an integer.
  EXPECT_EQ(Store().GetInt("vehicle_unlocked_4", -1), -1);  // a text entry, not an integer

  Store().SetString("vehicle_unlocked_5", "TRUE");
  Store().SetString("vehicle_unlocked_6", " false ");
  // Vehicle 5 is locked by default, so true can only have come from the stored text.
  EXPECT_TRUE(Values::vehicleUnlocked[5].Value());
  EXPECT_FALSE(Values::vehicleUnlocked[6].Value());
}

TEST_F(ValuesTest, UnreadableBooleanTextIsReportedAndKept) {
  Store().SetString("vehicle_unlocked_0", "yes");
  EXPECT_TRUE(Values::vehicleUnlocked[0].Value());  // the default
  // Text that is no boolean is logged as an error, unlike the warnings for clamped values and for
  // entries of another kind.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "vehicle_unlocked_0"));
  EXPECT_EQ(Store().GetString("vehicle_unlocked_0"), "yes");
}

TEST_F(ValuesTest, OutOfRangeStoredIndicesAreClamped) {
  struct Row {
    const char* key;
    int stored;
    // A reference, so that the loop reads the static property itself and fills its cache.
    game::Property<int>& property;
    int expected;
  };
  Row rows[] = {
      {"vehicle", 42, Values::vehicle, 9},
      {"character", -3, Values::character, 0},
      {"level", 0, Values::level, 1},
      {"vehicle_level_2", 99, Values::vehicleLevel[2], Conf::ParamSteps},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.key);
    // The entry has to be planted before the first read, because later reads no longer look at the
    // store.
    Store().SetInt(row.key, row.stored);
    EXPECT_EQ(row.property.Value(), row.expected);
    EXPECT_EQ(Store().GetInt(row.key), row.stored);  // the entry itself is left alone
  }
  // One warning for each of the four rows, raised by the read that found the bad value.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
  // The clamped index 9 gives a real speed; the stored 42 would have fallen through to 0. In the
  // same way the level of 0 counts as 1 and gives that level's 800.
  EXPECT_EQ(Conf::GetVehicleSpeed(Values::vehicle.Value()), 1.0f);
  EXPECT_EQ(Values::RequiredDistance(), 800.0f);

  Values::character.SetValue(20);  // writes are clamped too
  EXPECT_EQ(Values::character.Value(), 10);
  // On a write the clamped value is what gets saved, whereas a read leaves a bad entry as it was.
  EXPECT_EQ(Store().GetInt("character"), 10);
}

// Something outside the game wrote an entry of another kind: it is read by its exact
// conversion, and one without a conversion is reported before the default is used.
TEST_F(ValuesTest, AStoredValueOfAnotherKindIsConvertedExactlyOrReported) {
  struct Case {
    const char* name;
    void (*store)(engine::SettingsStore&);
    int level;
    int diamonds;
    bool bike2;
    const char* warning;  // the key the warning names, or none
  };
  // Values a case does not store are expected at their defaults: level 1, diamonds 0, vehicle 2
  // locked. 7.5 has no exact integer, 1e10 does not fit an int, and 2 is neither 0 nor 1, so these
  // are refused. The -3 shows that diamonds are not clamped at 0.
  const Case cases[] = {
      {"texts", [](engine::SettingsStore& s) { s.SetString("level", "7"); s.SetString("diamonds", "5000"); }, 7, 5000, false, nullptr},
      {"reals", [](engine::SettingsStore& s) { s.SetFloat("level", 7.0f); s.SetFloat("diamonds", -3.0f); }, 7, -3, false, nullptr},
      {"integer flag", [](engine::SettingsStore& s) { s.SetInt("vehicle_unlocked_2", 1); }, 1, 0, true, nullptr},
      {"real flag", [](engine::SettingsStore& s) { s.SetFloat("vehicle_unlocked_2", 1.0f); }, 1, 0, true, nullptr},
      {"fraction", [](engine::SettingsStore& s) { s.SetFloat("level", 7.5f); }, 1, 0, false, "\"level\" is a real"},
      {"word", [](engine::SettingsStore& s) { s.SetString("diamonds", "many"); }, 1, 0, false, "\"diamonds\" is a text"},
      {"too large", [](engine::SettingsStore& s) { s.SetFloat("diamonds", 1e10f); }, 1, 0, false, "\"diamonds\" is a real"},
      {"flag of 2", [](engine::SettingsStore& s) { s.SetInt("vehicle_unlocked_2", 2); }, 1, 0, false, "\"vehicle_unlocked_2\" is an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both steps are needed before each case: the reset drops the cached values, and DeleteAll
    // removes the entries of the case before.
    foundation_testing::ResetFoundationStatics();
    Store().DeleteAll();
    c.store(Store());
    // Hides the fixture's log of the same name, so the count covers this case alone.
    engine::LogCapture log;
    EXPECT_EQ(Values::level.Value(), c.level);
    EXPECT_EQ(Values::diamonds.Value(), c.diamonds);
    EXPECT_EQ(Values::vehicleUnlocked[2].Value(), c.bike2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

// The selected character counts only while it is in the trial list; otherwise the saved one is
// returned. So 7 gives way to 2 until it is added to the list, and 3, which is not in it, gives 2
// again.
TEST_F(ValuesTest, ProperCharacterPrefersTheShownCharacterOnTrial) {
  Values::character.SetValue(2);
  Values::selectedCharacter = 7;
  EXPECT_EQ(Values::ProperCharacter(), 2);
  Values::trialCharacters.push_back(7);
  EXPECT_EQ(Values::ProperCharacter(), 7);  // even though character 7 is not owned
  Values::selectedCharacter = 3;
  EXPECT_EQ(Values::ProperCharacter(), 2);
}

// Called once for each engine in the test below, so that both open the same database file.
engine::EngineOptions StoreAt(const std::filesystem::path& file) {
  engine::EngineOptions options;
  options.settings = engine::SqliteSettingsStore::Open(file);
  return options;
}

TEST(ValuesStore, SavedValuesSurviveReopeningTheStore) {
  engine::Log::Instance().SetEcho(false);
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("foundation-values-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.db";
  foundation_testing::ResetFoundationStatics();
  {
    // The block ends this engine before the second one opens the file, so what is read later must
    // have reached the disk.
    engine::Engine engine(StoreAt(file));
    Values::diamonds.SetValue(250);
    Values::level.SetValue(6);
    Values::vehicleUnlocked[4].SetValue(true);
    Values::vehicleLevel[4].SetValue(3);
  }
  // Without this the reads below would be answered from the cache and say nothing about the file.
  foundation_testing::ResetFoundationStatics();  // a new process: nothing cached
  {
    engine::Engine engine(StoreAt(file));
    EXPECT_EQ(Values::diamonds.Value(), 250);
    EXPECT_EQ(Values::level.Value(), 6);
    EXPECT_TRUE(Values::vehicleUnlocked[4].Value());
    EXPECT_FALSE(Values::vehicleUnlocked[5].Value());
    EXPECT_EQ(Values::vehicleLevel[4].Value(), 3);
    std::vector<int> heard;
    Values::level.OnValueChange.Add([&](int value) { heard.push_back(value); });
    // The read above has cached 6, so this call stays silent. Without that read it would raise, as
    // a write before any read does.
    Values::level.SetValue(6);  // unchanged after the read
    Values::level.SetValue(7);
    EXPECT_EQ(heard, std::vector<int>{7});
    EXPECT_EQ(engine.GetSettings().GetInt("level"), 7);
  }
  // Clears the cached values so that they do not leak into later tests; the folder goes only after
  // both engines are closed.
  foundation_testing::ResetFoundationStatics();
  std::filesystem::remove_all(folder);
  engine::Log::Instance().SetEcho(true);
}

TEST(Data, SavesNativeKindsAndTextForTheRest) {
  engine::Log::Instance().SetEcho(false);
  engine::Engine engine;
  game::Data::Save<float>("f", 0.1f);
  game::Data::Save<int>("i", -5);
  game::Data::Save<std::string>("s", "text");
  // The float is kept as a float and comes back exactly. The fallbacks passed to Load differ from
  // the saved values, so a load that missed its entry would show.
  EXPECT_EQ(engine.GetSettings().GetFloat("f"), 0.1f);
  EXPECT_EQ(engine.GetSettings().GetInt("i"), -5);
  EXPECT_EQ(game::Data::Load<float>("f", 9.0f), 0.1f);
  EXPECT_EQ(game::Data::Load<int>("missing", 12), 12);
  EXPECT_EQ(game::Data::Load<std::string>("s", ""), "text");
  EXPECT_EQ(game::Data::Load<bool>("missing", true), true);
  engine::Log::Instance().SetEcho(true);
}

}  // namespace
