#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "src/framework/config/config_node.hpp"
#include "src/framework/config/property_tree.hpp"
#include "src/framework/json/json_fields.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

// The loaded configuration: the property tree plus weak caches of the typed node objects made
// from it. A node requested again while some holder keeps it alive is the same object; once
// released it is rebuilt from the tree. Main thread only.
class Config : public PropertyTree {
 public:
  Config() = default;

  // The node object of type `T` for the subtree at `key`. A subtree that cannot be read, or a
  // missing one, gives a new `T` with its initial values (logged), cached by key.
  template <Describable T>
  std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view key) {
    static_assert(std::is_default_constructible_v<T>, "configuration nodes are default constructible");
    const NodeOps ops{&MakeNode<T>, &RefreshNode<T>, &AsConfigNode<T>};
    return std::static_pointer_cast<T>(GetNode(key, typeid(T), ops));
  }

  // Merges `patch` into the tree, then refreshes in place every live node whose subtree took
  // part and announces it (`ConfigNode::NotifyUpdatedExternally`).
  void Update(const PropertyTree& patch) override;

  // Empties the node caches.
  void ClearWeakReferences();

 private:
  struct NodeOps {
    std::shared_ptr<void> (*make)(const PropertyTree* tree);  // null tree: initial values
    void (*refresh)(void* node, const PropertyTree& tree);
    ConfigNode* (*asConfigNode)(void* node);
  };
  struct CacheEntry {
    std::weak_ptr<void> node;
    std::type_index type = typeid(void);
    NodeOps ops{};
  };

  std::shared_ptr<void> GetNode(std::string_view key, std::type_index type, const NodeOps& ops);

  template <typename T>
  static std::shared_ptr<void> MakeNode(const PropertyTree* tree) {
    auto node = std::make_shared<T>();
    if (tree != nullptr) json_detail::ReadValue(*node, JsonNode{nullptr, tree, {}});
    return node;
  }
  template <typename T>
  static void RefreshNode(void* node, const PropertyTree& tree) {
    json_detail::ReadValue(*static_cast<T*>(node), JsonNode{nullptr, &tree, {}});
  }
  template <typename T>
  static ConfigNode* AsConfigNode(void* node) {
    if constexpr (std::is_base_of_v<ConfigNode, T>) {
      return static_cast<T*>(node);
    } else {
      return nullptr;
    }
  }

  std::map<std::string, CacheEntry, std::less<>> deserializedObjectsReferences_;
  std::map<std::string, CacheEntry, std::less<>> defaultObjectsReferences_;
};

}  // namespace framework
