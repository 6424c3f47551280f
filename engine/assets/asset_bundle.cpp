/*
 * Reads bundle files into a process-wide list of loaded bundles. A request from LoadFromFileAsync
 * does nothing until Step is called; its final step parses the file and, on success, adds the
 * bundle to the list that FindLoaded searches. Unloading clears the bundle's flag and drops the
 * list's share, while other holders keep the object alive.
 */
#include "engine/assets/asset_bundle.hpp"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {
std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
  static std::vector<std::shared_ptr<AssetBundle>> loaded;
  return loaded;
}
}  // namespace

void AssetBundleCreateRequest::Step() {
  if (IsDone()) return;
  // The first three steps only move Progress (0.25, 0.5, 0.75); the fourth reads the whole file at
  // once.
  if (++steps_ < kSteps) return;
  std::ifstream in(path_, std::ios::binary);
  std::string header;
  if (!in || !std::getline(in, header) || header.rfind("BUNDLE ", 0) != 0) return;
  const std::string name = header.substr(7);
  // Checked at the last step, so of two requests for one name the first to finish wins and the
  // other is done with a null bundle.
  if (name.empty() || AssetBundle::FindLoaded(name)) return;
  std::vector<std::string> assets;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) assets.push_back(line);
  bundle_ = std::make_shared<AssetBundle>(name, std::move(assets));
  bundle_->loaded_ = true;
  Loaded().push_back(bundle_);
}

std::unique_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path) {
  return std::make_unique<AssetBundleCreateRequest>(std::move(path));
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
  for (const auto& bundle : Loaded())
    if (bundle->name_ == name) return bundle;
  return nullptr;
}

std::size_t AssetBundle::LoadedCount() { return Loaded().size(); }

void AssetBundle::UnloadAll() {
  for (const auto& bundle : Loaded()) bundle->loaded_ = false;
  Loaded().clear();
}

void AssetBundle::Unload(bool) {
  loaded_ = false;
  // Held here until the end, so the list's copy is not the last owner while it is erased.
  std::shared_ptr<AssetBundle> self;
  for (const auto& bundle : Loaded())
    if (bundle.get() == this) self = bundle;
  std::erase_if(Loaded(), [this](const std::shared_ptr<AssetBundle>& bundle) { return bundle.get() == this; });
}

}  // namespace engine
