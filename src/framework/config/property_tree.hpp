#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/config/json_property.hpp"

namespace framework {

// Bump allocation for the nodes of one parsed tree: a large document becomes a few blocks
// instead of one heap allocation per node. Nodes in it are destroyed in place and their
// memory is returned all at once with the arena (owned by the tree's root).
class TreeArena {
 public:
  TreeArena() = default;
  TreeArena(const TreeArena&) = delete;
  TreeArena& operator=(const TreeArena&) = delete;
  ~TreeArena();

  void* Allocate(std::size_t size, std::size_t alignment);

 private:
  std::vector<void*> blocks_;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextBlockSize_ = 4096;
};

// Destroys a tree node where it was made: in its tree's arena, or on the heap.
struct TreeNodeDeleter {
  bool inArena = false;
  template <typename T>
  void operator()(T* node) const {
    if (inArena) {
      node->~T();
    } else {
      delete node;
    }
  }
};

class PropertyTree;
using LeafPointer = std::unique_ptr<JsonProperty, TreeNodeDeleter>;
using TreePointer = std::unique_ptr<PropertyTree, TreeNodeDeleter>;

// A node of the configuration tree: text leaves and subtrees under case-sensitive keys, kept
// in insertion order. A key path joins keys with "/": every part but the last names a
// subtree, the last names the leaf or subtree inside it. A key names either a leaf or a
// subtree, never both. A node read from a JSON array has sequential layout and the element
// indexes "0", "1", ... as keys.
//
// Main thread only. Leaves and subtrees live at stable addresses until removed, so callers
// may keep pointers to them while the tree lives.
class PropertyTree {
 public:
  static constexpr char kSeparator = '/';

  // One member in insertion order: exactly one of `leaf` and `tree` is set.
  struct Child {
    std::string key;
    LeafPointer leaf;
    TreePointer tree;
  };

  PropertyTree() = default;
  explicit PropertyTree(bool sequentialLayout) : hasSequentialLayout_(sequentialLayout) {}
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  virtual ~PropertyTree();

  [[nodiscard]] bool HasSequentialLayout() const { return hasSequentialLayout_; }
  void SetSequentialLayout(bool sequential) { hasSequentialLayout_ = sequential; }

  // True when this node has a leaf or subtree named `key` (one level, no path).
  [[nodiscard]] bool ContainsKey(std::string_view key) const;
  [[nodiscard]] bool ContainsPropertyKey(std::string_view path) const;
  [[nodiscard]] bool ContainsPropertyTreeKey(std::string_view path) const;

  // Adds a leaf. A leaf or subtree of that key already present is an argument error reported
  // through `Exceptions::Throw`; the tree is then unchanged and the result null.
  JsonProperty* AddProperty(std::string_view key, std::string value, JsonObjectType type = JsonObjectType::String);
  // Sets the value of the leaf `key` (adding it when missing). A subtree of that key is an
  // argument error as above.
  JsonProperty* AddOrUpdateProperty(std::string_view key, std::string value);
  bool RemoveProperty(std::string_view key);
  // Adds `tree` as the subtree `key`; a member of that key already present is an argument
  // error as above (the tree is then dropped).
  PropertyTree* AddPropertyTree(std::string_view key, std::unique_ptr<PropertyTree> tree);
  bool RemovePropertyTree(std::string_view key);

  // The leaf at `path`, or null when a level or the leaf is missing.
  [[nodiscard]] JsonProperty* GetProperty(std::string_view path);
  [[nodiscard]] const JsonProperty* GetProperty(std::string_view path) const;
  // The leaf at `path`, creating missing subtrees and the leaf (holding `defaultValue`).
  // Null only when a level of the path is taken by a leaf (reported as an argument error).
  JsonProperty* GetProperty(std::string_view path, std::string_view defaultValue);
  // The subtree at `path`, or null; a missing inner level of a multi-part path logs a warning.
  [[nodiscard]] PropertyTree* GetPropertyTree(std::string_view path);
  [[nodiscard]] const PropertyTree* GetPropertyTree(std::string_view path) const;

  // Merges `patch` into this tree: subtrees recursively, leaves added or set; a leaf of kind
  // Null over a subtree replaces the subtree; any other leaf over a subtree is refused with a
  // warning. Change events, of subtrees as well, are held back during the merge and raised
  // after it: the changed leaves' events, then `ObjectChanged` of each subtree that took part
  // (innermost first), then this tree's.
  virtual void Update(const PropertyTree& patch);

  // A deep copy (values, kinds and layout; no subscribers).
  [[nodiscard]] std::unique_ptr<PropertyTree> Clone() const;

  [[nodiscard]] const std::vector<Child>& Children() const { return children_; }
  [[nodiscard]] std::size_t Size() const { return children_.size(); }
  [[nodiscard]] bool Empty() const { return children_.empty(); }
  [[nodiscard]] const Child* FindChild(std::string_view key) const;

  // Raised after a member is added, set or removed, unless events are disabled.
  engine::Event<>& ObjectChanged();
  [[nodiscard]] bool EventsDisabled() const { return disableEvents_; }
  void SetEventsDisabled(bool disabled) { disableEvents_ = disabled; }

  // Parser fast paths: append without the duplicate check (the caller guarantees the key is
  // new) and without events. Members are made in the tree's arena when it has one.
  JsonProperty& AppendPropertyUnchecked(std::string key, std::string value, JsonObjectType type);
  PropertyTree& AppendTreeUnchecked(std::string key, bool sequentialLayout);
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  // Gives this (root) tree an arena for the members appended through the fast paths, below
  // it as well.
  void UseArena();

 protected:
  virtual void OnObjectChanged();

 private:
  static constexpr std::size_t kIndexThreshold = 16;

  [[nodiscard]] std::int64_t IndexOf(std::string_view key) const;
  Child* FindChildMutable(std::string_view key);
  void IndexAppended();
  void DropIndex() { index_.reset(); }
  // Walks all but the last part of `path`; null when a level is missing.
  const PropertyTree* WalkParent(std::string_view path, std::string_view& last, bool warn) const;
  struct HeldTree {
    PropertyTree* tree;
    bool wasDisabled;
  };
  void UpdateInto(const PropertyTree& patch, std::vector<JsonProperty*>& changed, std::vector<HeldTree>& held);

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Index = std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>>;

  // Declared before the members so that it is released after them.
  std::unique_ptr<TreeArena> ownedArena_;
  TreeArena* arena_ = nullptr;
  std::vector<Child> children_;
  mutable std::unique_ptr<Index> index_;
  std::unique_ptr<engine::Event<>> objectChanged_;
  bool hasSequentialLayout_ = false;
  bool disableEvents_ = false;
};

}  // namespace framework
