#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object_id.hpp"
#include "engine/core/ref.hpp"

namespace engine {

using SubscriptionId = std::uint64_t;

namespace detail {
// Shared by every event type: the subscriber-list bookkeeping that does not depend on the
// handler's arguments. Kept behind a shared pointer so that `Subscription` tokens can outlive
// the event safely.
struct EventCoreBase {
  std::uint64_t stamp = 0;  // orders additions, removals and raises
  int raising = 0;          // nesting depth of raises in progress
  bool dirty = false;       // removed entries wait for compaction
};
void LogHandlerFailure(const char* eventName, const std::exception* error);
}  // namespace detail

// Ends a subscription when it goes out of scope. Move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<void> core, std::function<void(SubscriptionId)> remove, SubscriptionId id)
      : core_(std::move(core)), remove_(std::move(remove)), id_(id) {}
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      remove_ = std::move(other.remove_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (id_ != 0 && !core_.expired() && remove_) remove_(id_);
    id_ = 0;
    remove_ = nullptr;
  }
  [[nodiscard]] SubscriptionId Id() const { return id_; }

 private:
  std::weak_ptr<void> core_;
  std::function<void(SubscriptionId)> remove_;
  SubscriptionId id_ = 0;
};

// A multicast notification. Raising calls the subscribers in subscription order over a
// snapshot taken when the raise starts: a handler added meanwhile is first called by the next
// raise, a handler removed meanwhile is still called by the raises already in progress, as
// multicast delegates behave. A handler owned by a component is dropped once the component is
// destroyed. A handler that throws is logged and the others still run. Raising allocates
// nothing once the subscriber list has reached its size.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Event(const char* name = "event") : core_(std::make_shared<Core>()), name_(name) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a handler that lives until removed.
  SubscriptionId Add(Handler handler) { return AddEntry(std::move(handler), ObjectId{}, nullptr, 0); }

  // Adds a handler that ends when `owner` is destroyed.
  template <typename Owner>
  SubscriptionId Add(Owner* owner, Handler handler) {
    return AddEntry(std::move(handler), owner ? owner->Id() : ObjectId{}, nullptr, 0);
  }

  // Adds `owner->method` as a handler, removable by the same pair; ends with `owner`.
  template <typename Owner, typename Method>
  SubscriptionId Add(Owner* owner, Method method) requires std::is_member_function_pointer_v<Method> {
    return AddEntry([owner, method](Args... args) { (owner->*method)(args...); }, owner->Id(),
                    owner, MethodKey(method));
  }

  // Removes the subscription; removing an unknown or ended one does nothing.
  void Remove(SubscriptionId id) {
    RemoveFromCore(*core_, id);
  }

  // Removes the first live subscription of `owner->method` (handler identity, as `-=` does).
  template <typename Owner, typename Method>
  void Remove(Owner* owner, Method method) requires std::is_member_function_pointer_v<Method> {
    const std::uintptr_t key = MethodKey(method);
    for (auto& entry : core_->entries) {
      if (entry->removedStamp == 0 && entry->target == owner && entry->methodKey == key) {
        MarkRemoved(*entry);
        break;
      }
    }
    Compact();
  }

  // Holds the subscription until the returned token is destroyed.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    SubscriptionId id = Add(std::move(handler));
    std::weak_ptr<Core> weak = core_;
    return Subscription(weak, [weak](SubscriptionId removed) {
      if (auto core = weak.lock()) RemoveFromCore(*core, removed);
    }, id);
  }

  void Raise(Args... args) {
    Core& core = *core_;
    const std::uint64_t raiseStamp = ++core.stamp;
    ++core.raising;
    // Entries are heap nodes, so a handler that adds to the list cannot move the entry being
    // called; entries appended during the raise lie beyond `count`.
    for (std::size_t i = 0, count = core.entries.size(); i < count; ++i) {
      Entry& entry = *core.entries[i];
      if (entry.addedStamp > raiseStamp) continue;
      if (entry.removedStamp != 0 && entry.removedStamp < raiseStamp) continue;
      if (!entry.owner.IsNull() && LookUpObject(entry.owner) == nullptr) {
        if (entry.removedStamp == 0) MarkRemoved(entry);
        continue;
      }
      Handler& handler = entry.handler;
      try {
        handler(args...);
      } catch (const std::exception& error) {
        detail::LogHandlerFailure(name_, &error);
      } catch (...) {
        detail::LogHandlerFailure(name_, nullptr);
      }
    }
    --core.raising;
    Compact();
  }

  // Number of live subscriptions (owners still alive).
  [[nodiscard]] std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : core_->entries)
      if (entry->removedStamp == 0 && (entry->owner.IsNull() || LookUpObject(entry->owner))) ++n;
    return n;
  }
  [[nodiscard]] bool Empty() const { return Count() == 0; }
  // Removes every subscription (test fixtures reset static events with it).
  void Clear() {
    for (auto& entry : core_->entries)
      if (entry->removedStamp == 0) MarkRemoved(*entry);
    Compact();
  }

 private:
  struct Entry {
    SubscriptionId id = 0;
    Handler handler;
    ObjectId owner;
    const void* target = nullptr;
    std::uintptr_t methodKey = 0;
    std::uint64_t addedStamp = 0;
    std::uint64_t removedStamp = 0;
  };
  struct Core : detail::EventCoreBase {
    std::vector<std::unique_ptr<Entry>> entries;
    SubscriptionId nextId = 1;
  };

  template <typename Method>
  static std::uintptr_t MethodKey(Method method) {
    // Identity of a member function pointer: its bytes folded into one word.
    std::uintptr_t key = 1469598103934665603ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&method);
    for (std::size_t i = 0; i < sizeof(method); ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    return key | 1;
  }

  SubscriptionId AddEntry(Handler handler, ObjectId owner, const void* target, std::uintptr_t key) {
    Core& core = *core_;
    auto entry = std::make_unique<Entry>();
    entry->id = core.nextId++;
    entry->handler = std::move(handler);
    entry->owner = owner;
    entry->target = target;
    entry->methodKey = key;
    entry->addedStamp = ++core.stamp;
    core.entries.push_back(std::move(entry));
    return core.entries.back()->id;
  }

  void MarkRemoved(Entry& entry) {
    entry.removedStamp = ++core_->stamp;
    core_->dirty = true;
  }


  static void RemoveFromCore(Core& core, SubscriptionId id) {
    for (auto& entry : core.entries) {
      if (entry->id == id && entry->removedStamp == 0) {
        entry->removedStamp = ++core.stamp;
        core.dirty = true;
      }
    }
    CompactCore(core);
  }

  void Compact() { CompactCore(*core_); }
  static void CompactCore(Core& core) {
    if (core.raising > 0 || !core.dirty) return;
    std::erase_if(core.entries, [](const std::unique_ptr<Entry>& entry) { return entry->removedStamp != 0; });
    core.dirty = false;
  }

  std::shared_ptr<Core> core_;
  const char* name_;
};

}  // namespace engine
