#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/framework/config/config.hpp"

namespace framework {

// Loading of the shipped configuration "Core/config" and its patches.
//
// Patches: a patch stored for the current shipped configuration ("lastPatch.json" in the
// persistent data folder, made against the digest kept in "Core_PatchedConfigHash") is applied
// on load; a patch made against another shipped configuration is deleted together with its
// counter-patch ("lastCounterPatch.json") and both settings keys are emptied.
class ConfigTools {
 public:
  static constexpr const char* kResourceName = "Core/config";
  static constexpr const char* kStreamingAssetsFile = "Core/config.json";
  static constexpr const char* kPatchedConfigHashKey = "Core_PatchedConfigHash";
  static constexpr const char* kLastPatchIdKey = "Core_LastPatchId";
  static constexpr const char* kLastPatchFile = "lastPatch.json";
  static constexpr const char* kLastCounterPatchFile = "lastCounterPatch.json";

  // The cached configuration, loaded on first use or when `reload` is set. A shipped text that
  // cannot be read (malformed, empty, or not an object) is logged at error level with its file
  // and the built-in configuration (an empty tree) is cached in its place, so every reader gets
  // the same fallback without parsing again. A missing text gives an empty configuration that is
  // not remembered. A load made before the persistent data folder is known deals with the stored
  // patch at the first call after it is known.
  static std::shared_ptr<Config> LoadConfig(bool reload = false);
  // The same as `LoadConfig()`; never null.
  static std::shared_ptr<Config> TryLoadConfig();
  // The shipped text, or nullopt: missing (the warning "Local config not found") or empty (an
  // error naming the file). Records whether its digest matches the one recorded at build time.
  static std::optional<std::string> LoadConfigText(bool fromStreamingAssets = false);
  // A configuration built from `text` (empty for nullopt), with the stored patch applied. A text
  // that is not a JSON object raises `InvalidJsonFormatException` (after the error is logged).
  static std::shared_ptr<Config> LoadConfig(const std::optional<std::string>& text);
  // Replaces the cached configuration (hosts and tests); null forgets it.
  static void SetCachedConfig(std::shared_ptr<Config> config);
  static void ResetConfigCache();

  [[nodiscard]] static std::string GetConfigHash();
  [[nodiscard]] static bool IsConfigFileUnchanged();
  [[nodiscard]] static bool IsHashValid() { return IsConfigFileUnchanged(); }

  // Applies a remote patch to `config` and, when `save` is set, stores it with its
  // counter-patch so the next launch applies it again.
  static void ApplyPatch(Config& config, std::string_view patchText, bool save);
  // For every key of `base`: the merge of the subtrees, or the value of `a`, else of `b`, else
  // a `null` leaf.
  static std::unique_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& base, const PropertyTree* a, const PropertyTree* b);

 private:
  static std::optional<std::string> LoadConfigText(bool fromStreamingAssets, std::string& source, bool& empty);
  static std::shared_ptr<Config> Parse(const std::optional<std::string>& text);
  // Applies a stored patch made for this shipped configuration, or deletes one made for another;
  // false when the settings store or the persistent folder is not known yet.
  static bool ApplyStoredPatch(Config& config);
};

}  // namespace framework
