/*
 * Hands out typed objects built from subtrees of the configuration and keeps them in step with
 * later patches. GetNode reads a subtree through the functions in NodeOps and remembers the object
 * weakly, so callers own it and a second request for a living object of the same type returns that
 * one. Objects holding only initial values go in a separate map, which Update does not visit.
 */
#include "src/framework/config/config.hpp"

#include <exception>
#include <vector>

#include "src/framework/config/config_node.hpp"
#include "src/framework/json/json_fields.hpp"

namespace framework {

std::shared_ptr<void> Config::GetNode(std::string_view key, std::type_index type, const NodeOps& ops) {
  const PropertyTree* subtree = GetPropertyTree(key);
  if (subtree != nullptr) {
    auto cached = deserializedObjectsReferences_.find(key);
    if (cached != deserializedObjectsReferences_.end()) {
      if (auto live = cached->second.node.lock()) {
        // An object of another type cannot go through the caller's cast, so the mismatch is logged
        // and a new object is built below. Once read, it takes over the cache entry and Update no
        // longer reaches the old one.
        if (cached->second.type == type) return live;
        Log::ErrorFormat(
            "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). This error might be "
            "caused because an incorrect type or property tree key was selected for getting a deserialized property tree "
            "from Config.",
            CppTypeName(type), CppTypeName(cached->second.type));
      }
    }
    try {
      std::shared_ptr<void> node = ops.make(subtree);
      deserializedObjectsReferences_.insert_or_assign(std::string(key), CacheEntry{node, type, ops});
      return node;
    } catch (const FrameworkException& error) {
      Log::ErrorFormat("Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values", key, error.TypeName(),
                       error.what(), "");
    } catch (const std::exception& error) {
      Log::ErrorFormat("Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values", key, "Exception",
                       error.what(), "");
    }
  } else {
    Log::InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
  }
  // If the key gains a subtree later, the branch above builds a new object; holders of this
  // default one keep their initial values.
  auto fallback = defaultObjectsReferences_.find(key);
  if (fallback != defaultObjectsReferences_.end() && fallback->second.type == type) {
    if (auto live = fallback->second.node.lock()) return live;
  }
  std::shared_ptr<void> node = ops.make(nullptr);
  defaultObjectsReferences_.insert_or_assign(std::string(key), CacheEntry{node, type, ops});
  return node;
}

void Config::Update(const PropertyTree& patch) {
  // The tree changes first, because nodes are refilled from the merged subtree, not from the patch
  // alone.
  PropertyTree::Update(patch);
  // Refresh the live nodes whose subtree the patch touched: the node's key path (or a path
  // above it) is in the patch.
  std::vector<std::pair<std::shared_ptr<void>, const CacheEntry*>> refreshed;
  for (auto& [key, entry] : deserializedObjectsReferences_) {
    auto live = entry.node.lock();
    if (!live) continue;
    const bool touched = patch.ContainsPropertyTreeKey(key) || patch.ContainsPropertyKey(key);
    const PropertyTree* subtree = GetPropertyTree(key);
    if (!touched || subtree == nullptr) continue;
    try {
      entry.ops.refresh(live.get(), *subtree);
      refreshed.emplace_back(std::move(live), &entry);
    } catch (const std::exception& error) {
      Log::ErrorFormat("Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values", key, "Exception",
                       error.what(), "");
    }
  }
  // A second pass, so a listener that looks at other nodes finds them refreshed too; the list
  // keeps each node alive until then.
  for (auto& [node, entry] : refreshed)
    if (ConfigNode* configNode = entry->ops.asConfigNode(node.get())) configNode->NotifyUpdatedExternally();
}

// Holders keep their objects, but Update no longer refreshes them and the next request builds
// another.
void Config::ClearWeakReferences() {
  deserializedObjectsReferences_.clear();
  defaultObjectsReferences_.clear();
}

}  // namespace framework
