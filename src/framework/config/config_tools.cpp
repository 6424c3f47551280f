/*
 * Loads the shipped JSON configuration, lays the last stored patch over it and shares the result
 * as one cached Config. LoadConfig(bool) gets its text from LoadConfigText, builds the tree with
 * Parse and hands it to ApplyStoredPatch. ApplyPatch takes a patch at run time and can save what
 * the next start needs: the patch, a counter-patch with the values it replaced, and settings
 * entries for the patch's MD5 and the hash of the configuration it was made for. A stored patch
 * counts only while that hash equals GetConfigHash.
 */
#include "src/framework/config/config_tools.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/engine.hpp"
#include "src/framework/config/config_hash.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/json/invalid_json_format_exception.hpp"
#include "src/framework/io/cryptography_utility.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

namespace {

// State shared by the functions below, guarded by `mutex`. The mutex is recursive because
// LoadConfig holds it while LoadConfigText locks it again to set `isConfigFileUnchanged`.
struct ConfigCache {
  std::recursive_mutex mutex;
  std::shared_ptr<Config> config;
  // The cached configuration was loaded before the persistent folder was known, so its stored
  // patch has not been looked at yet.
  bool patchPending = false;
  // Result of the last digest check on shipped text; false until one has run.
  bool isConfigFileUnchanged = false;
};

ConfigCache& Cache() {
  static ConfigCache cache;
  return cache;
}

engine::SettingsStore* Settings() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? &engine->GetSettings() : nullptr;
}

bool HasPersistentFolder() { return !Application::PersistentDataPath().empty(); }

// The shipped text and where it came from (for the log).
struct ShippedText {
  std::optional<std::string> text;
  std::string source;
};

// Tries the engine's resource first, then the file in the data folder. Without text, `source`
// still names the file looked for, or stays empty when no folder is known.
ShippedText ReadShippedResource() {
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) {
    if (const std::string* text = engine->GetResources().Load<std::string>(ConfigTools::kResourceName))
      return {*text, std::string("resource ") + ConfigTools::kResourceName};
  }
  // The resource as a file of the shipped data folder.
  std::string folder = Application::DataPath();
  if (folder.empty()) {
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) folder = engine->GetPaths().dataPath.string();
  }
  if (folder.empty()) return {};
  const std::filesystem::path file = std::filesystem::path(folder) / (std::string(ConfigTools::kResourceName) + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {std::nullopt, file.string()};
  // Binary mode keeps line endings as they are; a translated one would change the MD5 that
  // LoadConfigText compares with the recorded hash.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string()};
  std::stringstream text;
  text << in.rdbuf();
  return {text.str(), file.string()};
}

void AddNullLeaf(std::string_view key, PropertyTree& into) { into.AddProperty(key, "null", JsonObjectType::Null); }

}  // namespace

std::string ConfigTools::GetConfigHash() { return std::string(ConfigHash::HashValue()); }

bool ConfigTools::IsConfigFileUnchanged() {
  std::lock_guard lock(Cache().mutex);
  return Cache().isConfigFileUnchanged;
}

std::optional<std::string> ConfigTools::LoadConfigText(bool fromStreamingAssets) {
  std::string source;
  bool empty = false;
  return LoadConfigText(fromStreamingAssets, source, empty);
}

// `empty` tells a file without content, which LoadConfig remembers, from one not found, which it
// looks for again. The streaming assets file skips the digest check and leaves
// `isConfigFileUnchanged` alone.
std::optional<std::string> ConfigTools::LoadConfigText(bool fromStreamingAssets, std::string& source, bool& empty) {
  empty = false;
  if (fromStreamingAssets && !Application::StreamingAssetsPath().empty() && FileUtility::FileExists(kStreamingAssetsFile, TargetDirectory::StreamingAssets)) {
    source = FileUtility::GetGlobalPathToFile(kStreamingAssetsFile, TargetDirectory::StreamingAssets);
    return FileUtility::ReadTextFile(kStreamingAssetsFile, TargetDirectory::StreamingAssets);
  }
  ShippedText shipped = ReadShippedResource();
  source = shipped.source;
  if (shipped.text && shipped.text->empty()) {
    // A file that is there but holds nothing is a broken build, not a missing configuration.
    empty = true;
    Log::ErrorFormat("The shipped configuration {0} is empty; the built-in configuration is used instead.", source);
    return std::nullopt;
  }
  if (!shipped.text) {
    Log::Warning("Local config not found");
    return std::nullopt;
  }
  const bool unchanged = CryptographyUtility::MD5(*shipped.text) == GetConfigHash();
  std::lock_guard lock(Cache().mutex);
  Cache().isConfigFileUnchanged = unchanged;
  return std::move(shipped.text);
}

// No text gives an empty tree. Malformed text is logged and rethrown, which leaves the choice of a
// substitute to the caller.
std::shared_ptr<Config> ConfigTools::Parse(const std::optional<std::string>& text) {
  auto config = std::make_shared<Config>();
  if (!text) return config;
  try {
    Json::ParseInto(*text, *config);
    // The nodes are members of one object; an array holds none of them.
    if (config->HasSequentialLayout()) throw InvalidJsonFormatException("The configuration's root is an array, not an object.");
  } catch (const InvalidJsonFormatException&) {
    Log::Error("Corrupted config file. Check config.json.");
    throw;
  }
  return config;
}

// True means the stored patch has been dealt with, not that one was applied: a missing, corrupted
// or outdated patch counts too. False means the settings or the persistent folder are not
// available yet, so LoadConfig keeps `patchPending` set and tries again.
bool ConfigTools::ApplyStoredPatch(Config& config) {
  engine::SettingsStore* settings = Settings();
  if (settings == nullptr || !HasPersistentFolder()) return false;
  if (!FileUtility::FileExists(kLastPatchFile, TargetDirectory::PersistentDataPath)) return true;
  if (settings->GetString(kPatchedConfigHashKey) == GetConfigHash()) {
    const std::optional<std::string> patch = FileUtility::ReadTextFile(kLastPatchFile, TargetDirectory::PersistentDataPath);
    if (patch && !patch->empty()) {
      try {
        config.Update(*Json::GetPropertyTreeFromJson(*patch));
      } catch (const InvalidJsonFormatException& error) {
        // The shipped values stay in force; the stored patch is left for inspection.
        Log::ErrorFormat("Stored configuration patch {0} is corrupted and was not applied:\n{1}", kLastPatchFile, error.what());
      }
    }
  } else {
    settings->SetString(kPatchedConfigHashKey, "");
    settings->SetString(kLastPatchIdKey, "");
    FileUtility::DeleteFile(kLastPatchFile, TargetDirectory::PersistentDataPath);
    FileUtility::DeleteFile(kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
  }
  return true;
}

// Builds a separate Config and leaves the cache alone. A stored patch that cannot be looked at yet
// is not retried on this object.
std::shared_ptr<Config> ConfigTools::LoadConfig(const std::optional<std::string>& text) {
  std::shared_ptr<Config> config = Parse(text);
  if (text) ApplyStoredPatch(*config);
  return config;
}

std::shared_ptr<Config> ConfigTools::TryLoadConfig() { return LoadConfig(); }

std::shared_ptr<Config> ConfigTools::LoadConfig(bool reload) {
  ConfigCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.config && !reload) {
    // Loaded before the persistent folder was known (a host preparing its settings): the
    // stored patch is dealt with now, once, on the configuration everyone shares.
    if (cache.patchPending && ApplyStoredPatch(*cache.config)) cache.patchPending = false;
    return cache.config;
  }
  std::string source;
  bool empty = false;
  const std::optional<std::string> text = LoadConfigText(false, source, empty);
  if (!text) {
    // A configuration that is not there yet (the resource is registered later) is asked for
    // again next time instead of being remembered as empty; an empty file stays broken.
    auto config = std::make_shared<Config>();
    if (empty) {
      cache.config = config;
      cache.patchPending = false;
    }
    return config;
  }
  try {
    cache.config = Parse(text);
    cache.patchPending = !ApplyStoredPatch(*cache.config);
  } catch (const InvalidJsonFormatException& error) {
    // The built-in values of every node apply, for every reader; the broken file is left as it
    // is and not read again.
    Log::ErrorFormat("The shipped configuration could not be read; the built-in configuration is used instead. File: {0}\n{1}",
                     source, error.what());
    cache.config = std::make_shared<Config>();
    cache.patchPending = false;
  }
  return cache.config;
}

// Clearing `patchPending` means a configuration handed in here is used as it is, without the
// stored patch. Null makes the next LoadConfig read the shipped text again.
void ConfigTools::SetCachedConfig(std::shared_ptr<Config> config) {
  std::lock_guard lock(Cache().mutex);
  Cache().config = std::move(config);
  Cache().patchPending = false;
}

void ConfigTools::ResetConfigCache() { SetCachedConfig(nullptr); }

// Takes its keys from `base` and its values from `a`, or from `b` where `a` has none; the values
// in `base` are not used. With base {x:1, y:2, z:3}, a {x:5} and b {x:7, y:8} the result is {x:5,
// y:8, z:null}.
std::unique_ptr<PropertyTree> ConfigTools::ThreeWayMerge(const PropertyTree& base, const PropertyTree* a, const PropertyTree* b) {
  auto result = std::make_unique<PropertyTree>(base.HasSequentialLayout());
  for (const PropertyTree::Child& child : base.Children()) {
    if (!child.tree) continue;
    const PropertyTree* subA = a ? a->GetPropertyTree(child.key) : nullptr;
    const PropertyTree* subB = b ? b->GetPropertyTree(child.key) : nullptr;
    if (subA != nullptr || subB != nullptr) {
      result->AddPropertyTree(child.key, ThreeWayMerge(*child.tree, subA, subB));
    } else {
      AddNullLeaf(child.key, *result);
    }
  }
  for (const PropertyTree::Child& child : base.Children()) {
    if (!child.leaf) continue;
    const JsonProperty* fromA = a ? a->GetProperty(child.key) : nullptr;
    const JsonProperty* fromB = b ? b->GetProperty(child.key) : nullptr;
    if (const JsonProperty* value = fromA ? fromA : fromB) {
      result->AddProperty(child.key, value->Value(), value->ObjectType());
    } else {
      AddNullLeaf(child.key, *result);
    }
  }
  return result;
}

// Saved patches replace one another instead of adding up. Say speed is 3 and size is 1: patch
// {speed:5} stores counter-patch {speed:3}. A following patch {size:2} is laid over that
// counter-patch, giving {speed:3, size:2}, so speed returns to 3 and size becomes 2.
void ConfigTools::ApplyPatch(Config& config, std::string_view patchText, bool save) {
  engine::SettingsStore* settings = Settings();
  const std::string patchId = CryptographyUtility::MD5(patchText);
  const bool patchFileExists = HasPersistentFolder() && FileUtility::FileExists(kLastPatchFile, TargetDirectory::PersistentDataPath);
  const std::string lastPatchId = settings ? settings->GetString(kLastPatchIdKey) : std::string();
  // The file must exist as well: a matching id without it would leave nothing to apply at the next
  // start.
  if (!lastPatchId.empty() && lastPatchId == patchId && patchFileExists) {
    Log::Info("New patch is identical to currently applied one");
    return;
  }
  std::unique_ptr<PropertyTree> patch;
  try {
    patch = Json::GetPropertyTreeFromJson(patchText);
  } catch (const InvalidJsonFormatException& error) {
    Log::ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{0}", error.what());
    return;
  }
  auto store = [&](const PropertyTree& counterPatch) {
    if (!save) return;
    // The counter-patch goes first and && stops at a failure, so a new patch file is not written
    // without its counter-patch. The ids below are recorded only once both writes have succeeded.
    const bool written =
        FileUtility::WriteTextFile(kLastCounterPatchFile, Json::GetJsonFromPropertyTree(counterPatch), TargetDirectory::PersistentDataPath) &&
        FileUtility::WriteTextFile(kLastPatchFile, patchText, TargetDirectory::PersistentDataPath);
    if (!written) {
      Log::Error("Could not save patch on the disk because of I/O Exception");
      return;
    }
    if (settings != nullptr) {
      settings->SetString(kLastPatchIdKey, patchId);
      settings->SetString(kPatchedConfigHashKey, GetConfigHash());
    }
  };
  const bool storedForThisConfig =
      patchFileExists && settings != nullptr && settings->GetString(kPatchedConfigHashKey) == GetConfigHash();
  if (!storedForThisConfig) {
    // Must run before the update, while `config` still holds the values the patch is about to
    // replace.
    store(*ThreeWayMerge(*patch, &config, &config));
    config.Update(*patch);
    return;
  }
  const std::optional<std::string> counterText = FileUtility::ReadTextFile(kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
  // Without the counter-patch the previous patch's values cannot be taken back, so the
  // configuration stays as it is.
  if (!counterText || counterText->empty()) {
    Log::Error("Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
    return;
  }
  std::unique_ptr<PropertyTree> previous;
  try {
    previous = Json::GetPropertyTreeFromJson(*counterText);
  } catch (const InvalidJsonFormatException& error) {
    Log::ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{0}", error.what());
    return;
  }
  // `previous` takes precedence over `config` so that a key changed by both patches keeps its
  // value from before the first: with speed 3, then 5, then 6, the new counter-patch holds 3, not
  // 5.
  store(*ThreeWayMerge(*patch, previous.get(), &config));
  previous->Update(*patch);
  // Undoing the old patch and applying the new one in a single update spares node listeners the
  // state in between.
  config.Update(*previous);
}

}  // namespace framework
