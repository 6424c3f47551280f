#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/data_asset.hpp"

namespace engine {

class GameObject;

// Builds the objects of one template and returns its root. The engine runs it inside a
// construction, so creation hooks run once the whole template is built.
using TemplateFactory = std::function<GameObject*()>;

// The registry of shipped resources by path: object templates ("Vehicles/Bike0") and other
// assets (clips, textures, text) as typed shared values.
class Resources {
 public:
  void RegisterTemplate(std::string path, TemplateFactory factory);
  [[nodiscard]] bool HasTemplate(std::string_view path) const;
  [[nodiscard]] const TemplateFactory* FindTemplate(std::string_view path) const;

  // Registers an asset under `path`; a data asset is enabled as it is registered.
  template <typename T>
  void RegisterAsset(std::string path, std::shared_ptr<T> asset) {
    T* enabled = nullptr;
    if constexpr (std::is_base_of_v<DataAsset, T>) enabled = asset.get();
    assets_[std::move(path)] = Asset{std::type_index(typeid(T)), std::move(asset)};
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      if (enabled) static_cast<DataAsset*>(enabled)->Enable();
    }
  }
  // The asset at `path` if it has type T, else null.
  template <typename T>
  [[nodiscard]] T* Load(std::string_view path) const {
    auto it = assets_.find(path);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(it->second.value.get());
  }
  // The same, sharing ownership (a texture set on a material).
  template <typename T>
  [[nodiscard]] std::shared_ptr<T> LoadShared(std::string_view path) const {
    auto it = assets_.find(path);
    if (it == assets_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->second.value);
  }

  // Asks to release assets nothing uses; shipped assets stay registered (recorded).
  void UnloadUnusedAssets() { ++unloadRequests_; }
  [[nodiscard]] int UnloadRequests() const { return unloadRequests_; }

 private:
  struct Asset {
    std::type_index type = std::type_index(typeid(void));
    std::shared_ptr<void> value;
  };
  std::map<std::string, TemplateFactory, std::less<>> templates_;
  std::map<std::string, Asset, std::less<>> assets_;
  int unloadRequests_ = 0;
};

}  // namespace engine
