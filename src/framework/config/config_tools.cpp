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

struct ConfigCache {
  std::recursive_mutex mutex;
  std::shared_ptr<Config> config;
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

std::optional<std::string> ReadShippedResource() {
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) {
    if (const std::string* text = engine->GetResources().Load<std::string>(ConfigTools::kResourceName)) return *text;
  }
  // The resource as a file of the shipped data folder.
  std::string folder = Application::DataPath();
  if (folder.empty()) {
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) folder = engine->GetPaths().dataPath.string();
  }
  if (folder.empty()) return std::nullopt;
  std::ifstream in(std::filesystem::path(folder) / (std::string(ConfigTools::kResourceName) + ".json"), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void AddNullLeaf(std::string_view key, PropertyTree& into) { into.AddProperty(key, "null", JsonObjectType::Null); }

}  // namespace

std::string ConfigTools::GetConfigHash() { return std::string(ConfigHash::HashValue()); }

bool ConfigTools::IsConfigFileUnchanged() {
  std::lock_guard lock(Cache().mutex);
  return Cache().isConfigFileUnchanged;
}

std::optional<std::string> ConfigTools::LoadConfigText(bool fromStreamingAssets) {
  if (fromStreamingAssets && !Application::StreamingAssetsPath().empty() && FileUtility::FileExists(kStreamingAssetsFile, TargetDirectory::StreamingAssets)) {
    return FileUtility::ReadTextFile(kStreamingAssetsFile, TargetDirectory::StreamingAssets);
  }
  std::optional<std::string> text = ReadShippedResource();
  if (!text || text->empty()) {
    Log::Warning("Local config not found");
    return std::nullopt;
  }
  const bool unchanged = CryptographyUtility::MD5(*text) == GetConfigHash();
  std::lock_guard lock(Cache().mutex);
  Cache().isConfigFileUnchanged = unchanged;
  return text;
}

std::shared_ptr<Config> ConfigTools::LoadConfig(const std::optional<std::string>& text) {
  auto config = std::make_shared<Config>();
  if (!text) return config;
  try {
    Json::ParseInto(*text, *config);
  } catch (const InvalidJsonFormatException&) {
    Log::Error("Corrupted config file. Check config.json.");
    throw;
  }
  engine::SettingsStore* settings = Settings();
  if (settings == nullptr || !HasPersistentFolder() || !FileUtility::FileExists(kLastPatchFile, TargetDirectory::PersistentDataPath))
    return config;
  if (settings->GetString(kPatchedConfigHashKey) == GetConfigHash()) {
    const std::optional<std::string> patch = FileUtility::ReadTextFile(kLastPatchFile, TargetDirectory::PersistentDataPath);
    if (patch && !patch->empty()) {
      try {
        config->Update(*Json::GetPropertyTreeFromJson(*patch));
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
  return config;
}

std::shared_ptr<Config> ConfigTools::TryLoadConfig() {
  try {
    return LoadConfig();
  } catch (const InvalidJsonFormatException&) {
    return nullptr;
  }
}

std::shared_ptr<Config> ConfigTools::LoadConfig(bool reload) {
  ConfigCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.config && !reload) return cache.config;
  const std::optional<std::string> text = LoadConfigText(false);
  std::shared_ptr<Config> config = LoadConfig(text);
  // A configuration that is not there yet (the resource is registered later) is asked for
  // again next time instead of being remembered as empty.
  if (text) cache.config = config;
  return config;
}

void ConfigTools::SetCachedConfig(std::shared_ptr<Config> config) {
  std::lock_guard lock(Cache().mutex);
  Cache().config = std::move(config);
}

void ConfigTools::ResetConfigCache() { SetCachedConfig(nullptr); }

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

void ConfigTools::ApplyPatch(Config& config, std::string_view patchText, bool save) {
  engine::SettingsStore* settings = Settings();
  const std::string patchId = CryptographyUtility::MD5(patchText);
  const bool patchFileExists = HasPersistentFolder() && FileUtility::FileExists(kLastPatchFile, TargetDirectory::PersistentDataPath);
  const std::string lastPatchId = settings ? settings->GetString(kLastPatchIdKey) : std::string();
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
    store(*ThreeWayMerge(*patch, &config, &config));
    config.Update(*patch);
    return;
  }
  const std::optional<std::string> counterText = FileUtility::ReadTextFile(kLastCounterPatchFile, TargetDirectory::PersistentDataPath);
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
  store(*ThreeWayMerge(*patch, previous.get(), &config));
  previous->Update(*patch);
  config.Update(*previous);
}

}  // namespace framework
