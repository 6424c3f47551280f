#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle;

// A bundle load in progress: it advances one step per `Step()` (the loader calls it once per
// frame) and is done after `kSteps` steps.
class AssetBundleCreateRequest {
 public:
  static constexpr int kSteps = 4;

  explicit AssetBundleCreateRequest(std::string path) : path_(std::move(path)) {}
  void Step();
  [[nodiscard]] bool IsDone() const { return steps_ >= kSteps; }
  [[nodiscard]] float Progress() const { return static_cast<float>(steps_) / static_cast<float>(kSteps); }
  // The loaded bundle once done; null when the file is no bundle or one of its name is loaded.
  [[nodiscard]] const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }

 private:
  std::string path_;
  int steps_ = 0;
  std::shared_ptr<AssetBundle> bundle_;
};

// The stand-in of the engine's packed-asset container. A bundle file is a text whose first line
// is "BUNDLE <name>", followed by one asset name per line. Loaded bundles are found by name
// until unloaded. Main thread only.
class AssetBundle {
 public:
  AssetBundle(std::string name, std::vector<std::string> assetNames)
      : name_(std::move(name)), assetNames_(std::move(assetNames)) {}

  static std::unique_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path);
  // The loaded bundle of that name, or null.
  [[nodiscard]] static std::shared_ptr<AssetBundle> FindLoaded(std::string_view name);
  [[nodiscard]] static std::size_t LoadedCount();
  static void UnloadAll();

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] const std::vector<std::string>& AssetNames() const { return assetNames_; }
  [[nodiscard]] bool IsLoaded() const { return loaded_; }
  // Forgets the bundle (`unloadAllLoadedObjects` is recorded only).
  void Unload(bool unloadAllLoadedObjects);

 private:
  friend class AssetBundleCreateRequest;
  std::string name_;
  std::vector<std::string> assetNames_;
  bool loaded_ = false;
};

}  // namespace engine
