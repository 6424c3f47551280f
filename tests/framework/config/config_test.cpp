/*
 * Tests the property tree, the typed nodes built from it, the loading of the configuration and the
 * patches stored between runs. JSON text becomes a PropertyTree, Config turns subtrees into node
 * objects and caches them by key, and ConfigTools loads the whole and applies or deletes a stored
 * patch on the way. The configuration cache and the application paths belong to the process, so
 * tests that load without giving a text reset the cache around their work. The patch tests also
 * share the settings of one engine and files in the persistent folder, which have to be in place
 * before the load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/config/config_hash.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/io/cryptography_utility.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/json/json.hpp"
#include "framework/support/throw_exceptions_scope.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

// The initial values 3 and "coast" double as the defaults: the tests look for them when a member
// is missing or cannot be read.
class RaceNode : public ConfigNode {
 public:
  int laps = 3;
  std::string track = "coast";
  [[nodiscard]] std::string Key() const override { return "race"; }
  static void DescribeFields(FieldList<RaceNode>& fields) {
    fields.Add<&RaceNode::laps>("laps");
    fields.Add<&RaceNode::track>("track");
    fields.Base<ConfigNode>();
  }
};

// Shares the key "race" with RaceNode but is another type, so both compete for one cache entry.
// Its laps start at 0, so reading 5 proves that the value came from the tree.
class OtherNode : public ConfigNode {
 public:
  int laps = 0;
  [[nodiscard]] std::string Key() const override { return "race"; }
  static void DescribeFields(FieldList<OtherNode>& fields) { fields.Add<&OtherNode::laps>("laps"); }
};

// Hands the text over directly, so no resource or file is read for the configuration itself. A
// stored patch is still handled during this call, which the ConfigPatches tests rely on.
std::shared_ptr<Config> Parse(const std::string& text) { return ConfigTools::LoadConfig(std::optional<std::string>(text)); }

TEST(PropertyTree, WalksAndCreatesPaths) {
  PropertyTree tree;
  // Without a default value a lookup creates nothing, not even the first part of the path.
  EXPECT_EQ(tree.GetProperty("a/b/c"), nullptr);
  EXPECT_FALSE(tree.ContainsPropertyTreeKey("a"));
  // With a default value the missing subtrees a and a/b are created along with the leaf.
  JsonProperty* leaf = tree.GetProperty("a/b/c", "seven");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Value(), "seven");
  EXPECT_TRUE(tree.ContainsPropertyTreeKey("a/b"));
  EXPECT_TRUE(tree.ContainsPropertyKey("a/b/c"));
  EXPECT_EQ(tree.GetProperty("a/b/c", "other"), leaf) << "an existing leaf keeps its value";
  EXPECT_EQ(leaf->Value(), "seven");
  EXPECT_EQ(tree.GetProperty("A/b/c"), nullptr) << "keys are case-sensitive";

  engine::LogCapture capture;
  // Unlike the failed property lookup above, whose result is only tested for null, the subtree
  // lookup is also expected to log a warning with the path.
  EXPECT_EQ(tree.GetPropertyTree("x/y"), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Requested path x/y cannot be resolved in property tree "));
}

TEST(PropertyTree, RefusesASecondMemberOfTheSameKey) {
  // With exceptions switched off, a refused member shows as a null result and a logged error,
  // which the checks below read.
  testing::ThrowExceptionsScope off(false);
  PropertyTree tree;
  tree.AddProperty("k", "1");
  engine::LogCapture capture;
  EXPECT_EQ(tree.AddProperty("k", "2"), nullptr);
  // Properties and subtrees share one set of keys, so a subtree cannot take the name of a property
  // either.
  EXPECT_EQ(tree.AddPropertyTree("k", std::make_unique<PropertyTree>()), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "A property with the same key 'k' already exists in the property tree. Consider using "
                               "AddOrUpdateProperty method if you want different behaviour."));
  EXPECT_EQ(tree.GetProperty("k")->Value(), "1");
  tree.AddOrUpdateProperty("k", "3");
  EXPECT_EQ(tree.GetProperty("k")->Value(), "3");
}

TEST(PropertyTree, UpdateMergesAndRaisesChangesAfterwards) {
  // Each member covers one merge case: "a" gets a new value, "keep" is a subtree offered a plain
  // value, "gone" is a subtree offered null, and "s" gets the value it already has.
  auto tree = Json::GetPropertyTreeFromJson(R"({"a": 1, "keep": {"x": 1}, "gone": {"y": 2}, "s": "same"})");
  std::vector<std::string> seen;
  JsonProperty* a = tree->GetProperty("a");
  auto watch = a->ValueChanged().Subscribe([&](const std::string& value) {
    // Raised after the whole merge: the new subtree already exists.
    seen.push_back(value + (tree->ContainsPropertyTreeKey("added") ? "+added" : ""));
  });
  // Counts events of the root. Several members change in the merge, yet the root reports once.
  int objectChanges = 0;
  auto objectWatch = tree->ObjectChanged().Subscribe([&] { ++objectChanges; });
  engine::LogCapture capture;
  tree->Update(*Json::GetPropertyTreeFromJson(R"({"a": 2, "keep": 5, "gone": null, "s": "same", "added": {"z": 3}})"));
  // One entry means one event for "a", and the suffix shows that "added" was already in the tree
  // when it was raised.
  EXPECT_EQ(seen, (std::vector<std::string>{"2+added"}));
  EXPECT_EQ(objectChanges, 1);
  EXPECT_TRUE(tree->ContainsPropertyTreeKey("keep")) << "a plain value does not replace a subtree";
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "The change from PropertyTree to Property is not supported for values other than 'null'!"));
  ASSERT_NE(tree->GetProperty("gone"), nullptr) << "null replaces a subtree";
  EXPECT_TRUE(tree->GetProperty("gone")->IsNull());
  EXPECT_EQ(tree->GetProperty("added/z")->Value(), "3");
}

// The merge changes a/x, adds a/added and adds a/b/z, so the leaf, both subtrees and the root each
// have something to report. The expected order is the leaf first, then the objects from the
// innermost outwards: x, b, a, root.
TEST(PropertyTree, UpdateHoldsBackTheEventsOfSubtreesToo) {
  auto tree = Json::GetPropertyTreeFromJson(R"({"a": {"x": 1, "b": {"y": 1}}})");
  std::vector<std::string> seen;
  auto leafWatch = tree->GetProperty("a/x")->ValueChanged().Subscribe([&](const std::string&) { seen.push_back("x"); });
  auto innerWatch = tree->GetPropertyTree("a/b")->ObjectChanged().Subscribe([&] { seen.push_back("b"); });
  auto nestedWatch = tree->GetPropertyTree("a")->ObjectChanged().Subscribe([&] { seen.push_back("a"); });
  auto rootWatch = tree->ObjectChanged().Subscribe([&] { seen.push_back("root"); });
  tree->Update(*Json::GetPropertyTreeFromJson(R"({"a": {"x": 2, "added": 3, "b": {"z": 4}}})"));
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "b", "a", "root"}));
  EXPECT_FALSE(tree->GetPropertyTree("a")->EventsDisabled()) << "events are on again after the merge";
  EXPECT_EQ(tree->GetProperty("a/added")->Value(), "3");
}

TEST(Config, CachesNodesWeaklyByKey) {
  auto config = Parse(R"({"race": {"laps": 5}})");
  auto first = config->GetDeserializedPropertyTree<RaceNode>("race");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->laps, 5);
  EXPECT_EQ(first->track, "coast") << "a missing member keeps its initial value";
  // While a caller holds the node, the same object is handed out again.
  EXPECT_EQ(config->GetDeserializedPropertyTree<RaceNode>("race"), first);
  // The edit goes to the node only and not back into the tree. Once the last owner lets go, the 99
  // is lost and the next request reads 5 again.
  first->laps = 99;
  first.reset();
  EXPECT_EQ(config->GetDeserializedPropertyTree<RaceNode>("race")->laps, 5) << "rebuilt from the tree once released";

  // The node must stay held here. Otherwise its cache entry would have expired and the other type
  // would find nothing to conflict with.
  auto held = config->GetDeserializedPropertyTree<RaceNode>("race");
  engine::LogCapture capture;
  auto other = config->GetDeserializedPropertyTree<OtherNode>("race");
  ASSERT_NE(other, nullptr);
  // The conflict is logged as an error, but the caller still gets a node of the requested type,
  // filled from the tree.
  EXPECT_EQ(other->laps, 5);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is incompatible with instance cache"));
}

TEST(Config, DefaultsAMissingOrBrokenNodeWithAMessage) {
  // The text "many" cannot become an int, so laps falls back to its initial 3 instead of the load
  // failing.
  auto config = Parse(R"({"race": {"laps": "many"}})");
  engine::LogCapture capture;
  auto broken = config->GetDeserializedPropertyTree<RaceNode>("race");
  EXPECT_EQ(broken->laps, 3);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Error while deserializing config for key race:\nFormatException\n"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, ". Defaulting values"));

  auto missing = config->GetDeserializedPropertyTree<RaceNode>("nowhere");
  EXPECT_EQ(missing->laps, 3);
  // The comparison holds because `missing` still owns the node; the cache alone would not keep the
  // default alive.
  EXPECT_EQ(config->GetDeserializedPropertyTree<RaceNode>("nowhere"), missing) << "the default is cached by key";
}

TEST(Config, UpdateRefreshesLiveNodesAndAnnouncesThem) {
  auto config = Parse(R"({"race": {"laps": 5}, "other": {"x": 1}})");
  auto node = config->GetDeserializedPropertyTree<RaceNode>("race");
  int announced = 0;
  auto watch = node->UpdatedExternally.Subscribe([&] { ++announced; });
  // This update touches another key, so the race node must stay silent.
  config->Update(*Json::GetPropertyTreeFromJson(R"({"other": {"x": 2}})"));
  EXPECT_EQ(announced, 0);
  config->Update(*Json::GetPropertyTreeFromJson(R"({"race": {"laps": 8}})"));
  // The node obtained before the update is refreshed in place from 5 to 8, so holders need not ask
  // for it again.
  EXPECT_EQ(node->laps, 8);
  EXPECT_EQ(announced, 1);
}

TEST(ConfigTools, AMalformedTextIsReportedAndRaised) {
  engine::LogCapture capture;
  // A malformed text passed in by the caller is logged and also thrown, whereas an unreadable
  // shipped file gives the built-in configuration instead.
  EXPECT_THROW(Parse(R"({"race": )"), InvalidJsonFormatException);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Corrupted config file. Check config.json."));
}

TEST(ConfigTools, ThreeWayMergeTakesAThenBThenNull) {
  // The base supplies the keys and the other two trees the values. Here x is in both and a wins, y
  // is only in b, and z is in neither and becomes null. The subtree s takes its k from a.
  auto base = Json::GetPropertyTreeFromJson(R"({"x": 0, "y": 0, "z": 0, "s": {"k": 0}, "t": {"k": 0}})");
  auto a = Json::GetPropertyTreeFromJson(R"({"x": "a", "s": {"k": "as"}})");
  auto b = Json::GetPropertyTreeFromJson(R"({"x": "b", "y": "b"})");
  auto merged = ConfigTools::ThreeWayMerge(*base, a.get(), b.get());
  // The subtree t is in neither tree, so it turns into a plain null. That is why it stands among
  // the properties, which are written before the subtrees.
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*merged), R"({"t":null,"x":"a","y":"b","z":null,"s":{"k":"as"}})");
}

class ConfigPatches : public ::testing::Test {
 protected:
  ConfigPatches() {
    // The patch files live under the persistent path, so the folders must be known before
    // StorePatch writes or a load looks for them.
    Application::SetRuntimeValues(folder_ / "data", folder_ / "persistent", folder_ / "cache", folder_ / "streaming", true);
  }
  // Leaves the state an earlier run would have left: the patch, a counter patch and two settings.
  // It has to run before the load, and the hash decides whether that load applies the patch or
  // deletes it.
  void StorePatch(const std::string& text, const std::string& hash) {
    FileUtility::WriteTextFile(ConfigTools::kLastPatchFile, text, TargetDirectory::PersistentDataPath);
    FileUtility::WriteTextFile(ConfigTools::kLastCounterPatchFile, "{}", TargetDirectory::PersistentDataPath);
    engine_.GetSettings().SetString(ConfigTools::kPatchedConfigHashKey, hash);
    engine_.GetSettings().SetString(ConfigTools::kLastPatchIdKey, "id");
  }
  testing::ScratchFolder folder_;
  engine::Engine engine_;
};

TEST_F(ConfigPatches, AppliesAPatchMadeForThisConfiguration) {
  // Storing the current hash makes the patch match this configuration, so the load raises laps
  // from 5 to 9.
  StorePatch(R"({"race": {"laps": 9}})", ConfigTools::GetConfigHash());
  auto config = Parse(R"({"race": {"laps": 5}})");
  EXPECT_EQ(config->GetProperty("race/laps")->Value(), "9");
}

TEST_F(ConfigPatches, DeletesAPatchMadeForAnotherConfiguration) {
  StorePatch(R"({"race": {"laps": 9}})", "digest of an older build");
  auto config = Parse(R"({"race": {"laps": 5}})");
  EXPECT_EQ(config->GetProperty("race/laps")->Value(), "5");
  // A mismatch clears all the stored state together: both files and both settings. The shipped
  // value 5 stays.
  EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
  EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath));
  EXPECT_EQ(engine_.GetSettings().GetString(ConfigTools::kPatchedConfigHashKey, "unset"), "");
  EXPECT_EQ(engine_.GetSettings().GetString(ConfigTools::kLastPatchIdKey, "unset"), "");
}

// A host may read the configuration before the application's folders are known (to adjust
// it): the stored patch is dealt with at the first load after they are, on the same object.
TEST_F(ConfigPatches, AStalePatchIsDeletedEvenWhenTheConfigurationWasLoadedBeforeThePaths) {
  // The patch is written while the fixture's folders are still set, because the next steps take
  // them away.
  StorePatch(R"({"race": {"laps": 9}})", "digest of an older build");
  // LoadConfig without a text reads the configuration from this registered resource.
  engine_.GetResources().RegisterAsset<std::string>(ConfigTools::kResourceName,
                                                    std::make_shared<std::string>(R"({"race": {"laps": 5}})"));
  Application::SetRuntimeValues("", "", "", "", true);
  // Without the reset, a configuration cached earlier could be returned and the registered text
  // would not be read.
  ConfigTools::ResetConfigCache();
  std::shared_ptr<Config> early = ConfigTools::LoadConfig();
  // Marks the object, so the checks below can tell that the later load neither rebuilt it nor
  // dropped the host's change.
  early->AddOrUpdateProperty("probe", "set by the host");
  Application::SetRuntimeValues(folder_ / "data", folder_ / "persistent", folder_ / "cache", folder_ / "streaming", true);
  // Still there: the early load had no folder to look in, and setting the paths deletes nothing by
  // itself. The next load does.
  EXPECT_TRUE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
  std::shared_ptr<Config> later = ConfigTools::LoadConfig();
  EXPECT_EQ(later, early);
  EXPECT_EQ(later->GetProperty("probe")->Value(), "set by the host");
  EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastPatchFile, TargetDirectory::PersistentDataPath));
  EXPECT_FALSE(FileUtility::FileExists(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath));
  EXPECT_EQ(engine_.GetSettings().GetString(ConfigTools::kPatchedConfigHashKey, "unset"), "");
  EXPECT_EQ(engine_.GetSettings().GetString(ConfigTools::kLastPatchIdKey, "unset"), "");
  // The cache outlives the fixture, so this configuration would otherwise reach the next test.
  ConfigTools::ResetConfigCache();
}

TEST_F(ConfigPatches, ACorruptStoredPatchLeavesTheShippedValues) {
  // The hash matches, so only the broken text can stop the patch. The load then logs an error and
  // goes on with 5, where a broken configuration text would throw.
  StorePatch(R"({"race": {"laps": )", ConfigTools::GetConfigHash());
  engine::LogCapture capture;
  auto config = Parse(R"({"race": {"laps": 5}})");
  EXPECT_EQ(config->GetProperty("race/laps")->Value(), "5");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is corrupted and was not applied"));
}

TEST_F(ConfigPatches, ApplyPatchStoresTheCounterPatchAndReplacesAnOldPatch) {
  auto config = Parse(R"({"race": {"laps": 5, "track": "coast"}})");
  ConfigTools::ApplyPatch(*config, R"({"race": {"laps": 7}})", true);
  EXPECT_EQ(config->GetProperty("race/laps")->Value(), "7");
  // The counter patch holds the former value of just what the patch changed: laps is 5, and the
  // untouched track is absent.
  EXPECT_EQ(FileUtility::ReadTextFile(ConfigTools::kLastCounterPatchFile, TargetDirectory::PersistentDataPath),
            R"({"race":{"laps":5}})");
  // A second patch changes only the track: the laps changed by the first return to 5.
  ConfigTools::ApplyPatch(*config, R"({"race": {"track": "hills"}})", true);
  // The counter patch is applied before the new one, so laps goes from 7 back to 5 and only then
  // does the track become "hills".
  EXPECT_EQ(config->GetProperty("race/track")->Value(), "hills");
  EXPECT_EQ(config->GetProperty("race/laps")->Value(), "5");
  engine::LogCapture capture;
  // The same text again is recognised as the patch in force, and the log says so.
  ConfigTools::ApplyPatch(*config, R"({"race": {"track": "hills"}})", true);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "New patch is identical to currently applied one"));
}

// Every reader of the shipped configuration gets the same fallback for a file that cannot be
// read: it is logged once, at error level and with the file, and not parsed again.
TEST(ConfigTools, AShippedFileThatCannotBeReadGivesTheBuiltInConfigurationToEveryReader) {
  testing::ScratchFolder folder;
  engine::Engine engine;
  Application::SetRuntimeValues(folder / "data", folder / "persistent", folder / "cache", folder / "streaming", true);
  // The file has to lie at this path below the data folder for LoadConfig to find it.
  const std::filesystem::path file = folder.Path() / "data" / "Core" / "config.json";
  std::filesystem::create_directories(file.parent_path());
  const struct {
    const char* name;
    std::string text;
    // Part of the error text expected for the case, so each one must fail for its own cause.
    const char* reason;
  } cases[] = {
      {"truncated", R"({"servicesFacade": {"initializeCoreAutomatically": tru)", "Unexpected end of text"},
      {"null", "null", "not allowed"},
      {"array root", R"([{"servicesFacade": {}}])", "root is an array"},
      {"deeply nested", R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "deeper than 512 levels"},
      {"empty", "", "is empty"},
  };
  // One Engine and one folder serve all the cases; only the file content and the cache change
  // between rounds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the load. Truncating removes the text of the previous case.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    // Without the reset, the fallback cached by the previous case would be returned and the new
    // content never read.
    ConfigTools::ResetConfigCache();
    engine::LogCapture capture;
    std::shared_ptr<Config> first = ConfigTools::LoadConfig();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Size(), 0u) << "the built-in values";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, file.string()));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.reason));
    // The count is taken after the first load, so an error logged by either of the next two calls
    // would show as a difference.
    const std::size_t errors = capture.Count(engine::LogLevel::Error);
    EXPECT_EQ(ConfigTools::TryLoadConfig(), first);
    EXPECT_EQ(ConfigTools::LoadConfig(), first);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), errors) << "read once";
  }
  ConfigTools::ResetConfigCache();
  // The paths point into a folder that goes away with this test, so they are cleared for those
  // that follow.
  Application::SetRuntimeValues("", "", "", "", false);
}

// The hash must be renewed whenever config.json changes, even by a space, because the comparison
// covers the exact bytes of the file.
TEST(ConfigHash, MatchesTheShippedConfiguration) {
  const auto path = std::filesystem::path(OVERTAKE_SOURCE_DIR) /
                    "content/resources/Core/config.json";
  // Binary mode keeps line ends as they are on disk; translating them would change the hash on
  // some platforms.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ConfigHash::HashValue(), CryptographyUtility::MD5(text));
  // The shipped file is valid JSON and holds the framework's nodes.
  auto tree = Json::GetPropertyTreeFromJson(text);
  for (const char* key : {"servicesFacade", "diagnostics", "logger", "consent"}) EXPECT_TRUE(tree->ContainsPropertyTreeKey(key)) << key;
}

}  // namespace
}  // namespace framework
