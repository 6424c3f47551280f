/*
 * Stores a tree of named text leaves and subtrees, finds members by key or slash-separated path,
 * and merges one tree into another. Lookups end in `IndexOf`, which scans a small node and uses a
 * lazily built hash index on a larger one, so code that appends or erases has to keep that index
 * in step with `children_`. Nodes live on the heap or in an arena owned by the root, and the
 * deleter in each owning pointer records which. The checked edits raise the change event unless
 * the node has its events disabled; `Update` uses that switch to finish a whole merge before any
 * listener runs.
 */
#include "src/framework/config/property_tree.hpp"

#include <algorithm>
#include <new>

#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

namespace {

// Callers return null right after this call, so the tree stays unedited even when `Throw` comes
// back.
void ReportDuplicate(std::string_view key) {
  Exceptions::Throw(ArgumentException(Format(
      "A property with the same key '{0}' already exists in the property tree. Consider using AddOrUpdateProperty "
      "method if you want different behaviour.",
      key)));
}

}  // namespace

// Frees raw blocks and runs no destructors, so the nodes placed in them must already have been
// destroyed.
TreeArena::~TreeArena() {
  for (void* block : blocks_) ::operator delete(block);
}

// `alignment` must be a power of two, because the mask rounds the address up by clearing its low
// bits: with alignment 8, address 1001 becomes (1001 + 7) & ~7 = 1008.
void* TreeArena::Allocate(std::size_t size, std::size_t alignment) {
  auto align = [alignment](char* at) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    return reinterpret_cast<char*>((address + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1));
  };
  char* start = cursor_ != nullptr ? align(cursor_) : nullptr;
  if (start == nullptr || start + size > end_) {
    // Adding `alignment` to the size leaves room for the padding, so even an oversized request
    // fits its new block. Whatever is left in the previous block is abandoned. Block sizes double
    // from 4096 up to 256 KiB.
    const std::size_t blockSize = std::max(nextBlockSize_, size + alignment);
    nextBlockSize_ = std::min<std::size_t>(nextBlockSize_ * 2, 256 * 1024);
    auto* block = static_cast<char*>(::operator new(blockSize));
    blocks_.push_back(block);
    cursor_ = block;
    end_ = block + blockSize;
    start = align(cursor_);
  }
  cursor_ = start + size;
  return start;
}

PropertyTree::~PropertyTree() = default;

// Does nothing on a node that already has an arena, be it its own or one inherited from the root.
// Members made earlier stay on the heap, and both kinds can be mixed because each pointer carries
// its own deleter.
void PropertyTree::UseArena() {
  if (arena_ != nullptr) return;
  ownedArena_ = std::make_unique<TreeArena>();
  arena_ = ownedArena_.get();
}

// Returns the position in `children_`, or -1. From 16 members on, the first lookup builds the
// index and later ones reuse it. The index holds copies of the keys and positions rather than
// pointers, so growth of the vector does not invalidate it.
std::int64_t PropertyTree::IndexOf(std::string_view key) const {
  if (children_.size() >= kIndexThreshold) {
    if (!index_) {
      index_ = std::make_unique<Index>();
      index_->reserve(children_.size() * 2);
      for (std::uint32_t i = 0; i < children_.size(); ++i) index_->emplace(children_[i].key, i);
    }
    auto it = index_->find(key);
    return it == index_->end() ? -1 : static_cast<std::int64_t>(it->second);
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].key == key) return static_cast<std::int64_t>(i);
  return -1;
}

// Call after each append, once the key is set. Without an index there is nothing to do, as the
// next lookup that needs one reads all members.
void PropertyTree::IndexAppended() {
  if (index_) index_->emplace(children_.back().key, static_cast<std::uint32_t>(children_.size() - 1));
}

// The returned `Child` sits inside the vector, so the pointer is good only until the next append
// or removal here; the leaf or subtree it owns keeps its address.
const PropertyTree::Child* PropertyTree::FindChild(std::string_view key) const {
  const std::int64_t i = IndexOf(key);
  return i < 0 ? nullptr : &children_[static_cast<std::size_t>(i)];
}

PropertyTree::Child* PropertyTree::FindChildMutable(std::string_view key) {
  const std::int64_t i = IndexOf(key);
  return i < 0 ? nullptr : &children_[static_cast<std::size_t>(i)];
}

bool PropertyTree::ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }

// For "a/b/c" this steps through subtrees a and b, sets `last` to "c" and returns b. A path
// without a separator returns this node with the whole path as `last`. The last key is not looked
// up, and `last` is left unset when the result is null.
const PropertyTree* PropertyTree::WalkParent(std::string_view path, std::string_view& last, bool warn) const {
  const PropertyTree* node = this;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find(kSeparator, start);
    if (slash == std::string_view::npos) {
      last = path.substr(start);
      return node;
    }
    const Child* child = node->FindChild(path.substr(start, slash - start));
    if (child == nullptr || !child->tree) {
      if (warn) Log::WarningFormat("Requested path {0} cannot be resolved in property tree ", path);
      return nullptr;
    }
    node = child->tree.get();
    start = slash + 1;
  }
}

bool PropertyTree::ContainsPropertyKey(std::string_view path) const { return GetProperty(path) != nullptr; }

bool PropertyTree::ContainsPropertyTreeKey(std::string_view path) const {
  std::string_view last;
  const PropertyTree* parent = WalkParent(path, last, false);
  if (parent == nullptr) return false;
  const Child* child = parent->FindChild(last);
  return child != nullptr && child->tree != nullptr;
}

JsonProperty* PropertyTree::AddProperty(std::string_view key, std::string value, JsonObjectType type) {
  if (ContainsKey(key)) {
    ReportDuplicate(key);
    return nullptr;
  }
  JsonProperty& leaf = AppendPropertyUnchecked(std::string(key), std::move(value), type);
  if (!disableEvents_) OnObjectChanged();
  return &leaf;
}

JsonProperty* PropertyTree::AddOrUpdateProperty(std::string_view key, std::string value) {
  if (Child* child = FindChildMutable(key)) {
    if (child->tree) {
      ReportDuplicate(key);
      return nullptr;
    }
    JsonProperty* leaf = child->leaf.get();
    // With events disabled the leaf is set silently too; otherwise `ObjectChanged` follows even if
    // the text was equal and the leaf raised nothing.
    if (disableEvents_) {
      leaf->Update(std::move(value));
    } else {
      leaf->SetValue(std::move(value));
      OnObjectChanged();
    }
    return leaf;
  }
  JsonProperty& leaf = AppendPropertyUnchecked(std::string(key), std::move(value), JsonObjectType::String);
  if (!disableEvents_) OnObjectChanged();
  return &leaf;
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  const std::int64_t i = IndexOf(key);
  if (i < 0 || !children_[static_cast<std::size_t>(i)].leaf) return false;
  children_.erase(children_.begin() + i);
  // Erasing shifts later members down by one (position 4 becomes 3), so the stored positions are
  // stale and the index is dropped until a lookup rebuilds it.
  DropIndex();
  if (!disableEvents_) OnObjectChanged();
  return true;
}

PropertyTree* PropertyTree::AddPropertyTree(std::string_view key, std::unique_ptr<PropertyTree> tree) {
  if (!tree) return nullptr;
  if (ContainsKey(key)) {
    ReportDuplicate(key);
    return nullptr;
  }
  Child& child = children_.emplace_back();
  child.key = key;
  // The tree arrives in a plain `unique_ptr`, so it must be released with `delete`, even if this
  // node has an arena.
  child.tree = TreePointer(tree.release(), TreeNodeDeleter{false});
  IndexAppended();
  if (!disableEvents_) OnObjectChanged();
  return child.tree.get();
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  const std::int64_t i = IndexOf(key);
  if (i < 0 || !children_[static_cast<std::size_t>(i)].tree) return false;
  children_.erase(children_.begin() + i);
  DropIndex();
  if (!disableEvents_) OnObjectChanged();
  return true;
}

JsonProperty* PropertyTree::GetProperty(std::string_view path) {
  return const_cast<JsonProperty*>(static_cast<const PropertyTree*>(this)->GetProperty(path));
}

const JsonProperty* PropertyTree::GetProperty(std::string_view path) const {
  std::string_view last;
  const PropertyTree* parent = WalkParent(path, last, false);
  if (parent == nullptr) return nullptr;
  const Child* child = parent->FindChild(last);
  return child != nullptr ? child->leaf.get() : nullptr;
}

// Walks and creates in one pass. A conflict can only occur before the first creation, since
// everything below a new subtree is missing too, so a failed call leaves no half-built path
// behind.
JsonProperty* PropertyTree::GetProperty(std::string_view path, std::string_view defaultValue) {
  PropertyTree* node = this;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find(kSeparator, start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (slash == std::string_view::npos) {
      if (Child* child = node->FindChildMutable(part)) {
        if (child->leaf) return child->leaf.get();
        ReportDuplicate(part);
        return nullptr;
      }
      return node->AddProperty(part, std::string(defaultValue));
    }
    Child* child = node->FindChildMutable(part);
    if (child == nullptr) {
      node = node->AddPropertyTree(part, std::make_unique<PropertyTree>());
    } else if (child->tree) {
      node = child->tree.get();
    } else {
      ReportDuplicate(part);
      return nullptr;
    }
    start = slash + 1;
  }
}

PropertyTree* PropertyTree::GetPropertyTree(std::string_view path) {
  return const_cast<PropertyTree*>(static_cast<const PropertyTree*>(this)->GetPropertyTree(path));
}

const PropertyTree* PropertyTree::GetPropertyTree(std::string_view path) const {
  std::string_view last;
  const PropertyTree* parent = WalkParent(path, last, true);
  if (parent == nullptr) return nullptr;
  const Child* child = parent->FindChild(last);
  return child != nullptr ? child->tree.get() : nullptr;
}

// Expects the caller to have disabled this node's events. Merges the patch's subtrees first and
// then its leaves, collecting in `changed` the leaves whose text changed and in `held` the
// subtrees whose flags must be restored.
void PropertyTree::UpdateInto(const PropertyTree& patch, std::vector<JsonProperty*>& changed, std::vector<HeldTree>& held) {
  for (const Child& patchChild : patch.children_) {
    if (!patchChild.tree) continue;
    Child* own = FindChildMutable(patchChild.key);
    if (own != nullptr && own->tree) {
      PropertyTree& nested = *own->tree;
      const bool wasDisabled = nested.disableEvents_;
      nested.disableEvents_ = true;
      nested.UpdateInto(*patchChild.tree, changed, held);
      // Recorded after the recursion, which puts inner subtrees ahead of outer ones: a patch
      // reaching a/b yields b, then a.
      held.push_back({&nested, wasDisabled});
      continue;
    }
    if (own != nullptr) RemoveProperty(patchChild.key);
    // The clone keeps this tree independent of the patch, which stays owned by the caller.
    AddPropertyTree(patchChild.key, patchChild.tree->Clone());
  }
  for (const Child& patchChild : patch.children_) {
    if (!patchChild.leaf) continue;
    const JsonProperty& value = *patchChild.leaf;
    Child* own = FindChildMutable(patchChild.key);
    if (own != nullptr && own->tree) {
      if (value.IsNull()) {
        RemovePropertyTree(patchChild.key);
        AddProperty(patchChild.key, value.Value(), value.ObjectType());
      } else {
        Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
      }
      continue;
    }
    if (own == nullptr) {
      AddProperty(patchChild.key, value.Value(), value.ObjectType());
      continue;
    }
    // The kind is taken over even when the text is equal; such a leaf is not listed as changed.
    own->leaf->SetObjectType(value.ObjectType());
    if (own->leaf->Update(value.Value())) changed.push_back(own->leaf.get());
  }
}

// All flags are restored before the first event goes out, so handlers see the trees in their
// normal state. Leaf events are sent whatever the flags say, while `ObjectChanged` is skipped for
// a tree whose events were already disabled.
void PropertyTree::Update(const PropertyTree& patch) {
  const bool wasDisabled = disableEvents_;
  disableEvents_ = true;
  std::vector<JsonProperty*> changed;
  // Subtrees that took part hold their events back too, so nothing is raised mid-merge.
  std::vector<HeldTree> held;
  UpdateInto(patch, changed, held);
  for (HeldTree& tree : held) tree.tree->disableEvents_ = tree.wasDisabled;
  disableEvents_ = wasDisabled;
  for (JsonProperty* leaf : changed) leaf->SendUpdateEvent();
  // Innermost subtrees first, this tree last.
  for (HeldTree& tree : held)
    if (!tree.wasDisabled) tree.tree->OnObjectChanged();
  if (!disableEvents_) OnObjectChanged();
}

// The copy has no arena, so its nodes are all on the heap and it may outlive the source tree. Its
// index is left for the first lookup to build, and its events start enabled.
std::unique_ptr<PropertyTree> PropertyTree::Clone() const {
  auto copy = std::make_unique<PropertyTree>(hasSequentialLayout_);
  copy->children_.reserve(children_.size());
  for (const Child& child : children_) {
    if (child.leaf) {
      copy->AppendPropertyUnchecked(child.key, child.leaf->Value(), child.leaf->ObjectType());
    } else {
      Child& added = copy->children_.emplace_back();
      added.key = child.key;
      added.tree = TreePointer(child.tree->Clone().release(), TreeNodeDeleter{false});
    }
  }
  return copy;
}

engine::Event<>& PropertyTree::ObjectChanged() {
  if (!objectChanged_) objectChanged_ = std::make_unique<engine::Event<>>("PropertyTree.ObjectChanged");
  return *objectChanged_;
}

// Without a subscriber the event object was never created, and raising costs one null check.
void PropertyTree::OnObjectChanged() {
  if (objectChanged_) objectChanged_->Raise();
}

JsonProperty& PropertyTree::AppendPropertyUnchecked(std::string key, std::string value, JsonObjectType type) {
  Child& child = children_.emplace_back();
  child.key = std::move(key);
  if (arena_ != nullptr) {
    void* memory = arena_->Allocate(sizeof(JsonProperty), alignof(JsonProperty));
    // Built in place, so the deleter must only run the destructor; the memory stays with the
    // arena, even after the leaf is removed.
    child.leaf = LeafPointer(new (memory) JsonProperty(std::move(value), type), TreeNodeDeleter{true});
  } else {
    child.leaf = LeafPointer(new JsonProperty(std::move(value), type), TreeNodeDeleter{false});
  }
  IndexAppended();
  return *child.leaf;
}

PropertyTree& PropertyTree::AppendTreeUnchecked(std::string key, bool sequentialLayout) {
  Child& child = children_.emplace_back();
  child.key = std::move(key);
  if (arena_ != nullptr) {
    void* memory = arena_->Allocate(sizeof(PropertyTree), alignof(PropertyTree));
    child.tree = TreePointer(new (memory) PropertyTree(sequentialLayout), TreeNodeDeleter{true});
    // The subtree borrows the root's arena so that its own members land there too. It does not own
    // it and must not outlive the root.
    child.tree->arena_ = arena_;
  } else {
    child.tree = TreePointer(new PropertyTree(sequentialLayout), TreeNodeDeleter{false});
  }
  IndexAppended();
  return *child.tree;
}

}  // namespace framework
