/*
 * Holds the process-wide switch that tells whether framework exceptions are thrown, and reports
 * those that are not. The switch follows a leaf of the diagnostics configuration: one subscription
 * tracks the leaf's value, another tracks the tree so that a different leaf is picked up.
 * Reporting raises an event for subscribers and then writes an error to the log.
 */
#include "src/framework/diagnostics/exceptions.hpp"

#include <mutex>
#include <string>

#include "engine/core/log.hpp"
#include "src/framework/config/property_tree.hpp"

namespace framework {

namespace {

struct ExceptionsState {
  std::atomic<bool> throwExceptions{false};
  std::recursive_mutex mutex;  // guards the event; reporting may nest through a handler
  engine::Event<const FrameworkException&> wouldThrow{"Exceptions.WouldThrow"};
  engine::Subscription watch;      // the leaf's value
  engine::Subscription treeWatch;  // the subtree, for a leaf added or removed later
  const JsonProperty* watchedLeaf = nullptr;
};

ExceptionsState& State() {
  static ExceptionsState state;
  return state;
}

// Matches "true" in any ASCII letter case: "TRUE" passes, while "true " (five characters) and "1"
// do not.
bool IsTrueText(const std::string& value) {
  if (value.size() != 4) return false;
  const char* expected = "true";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = value[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}

}  // namespace

void Exceptions::Initialize(PropertyTree* diagnosticsTree) {
  ExceptionsState& state = State();
  state.treeWatch.Reset();
  WatchLeaf(diagnosticsTree);
  // A leaf added later (a configuration patch) is followed from then on.
  if (diagnosticsTree != nullptr) {
    // The handler keeps the raw tree pointer, so `Deinitialize` must run before the tree is
    // destroyed. Comparing leaf pointers avoids subscribing again when the same leaf is still in
    // place.
    state.treeWatch = diagnosticsTree->ObjectChanged().Subscribe([diagnosticsTree] {
      if (diagnosticsTree->GetProperty(throwExceptionsPropertyPath) != State().watchedLeaf) WatchLeaf(diagnosticsTree);
    });
  }
}

void Exceptions::WatchLeaf(PropertyTree* diagnosticsTree) {
  ExceptionsState& state = State();
  state.watch.Reset();
  JsonProperty* leaf = diagnosticsTree ? diagnosticsTree->GetProperty(throwExceptionsPropertyPath) : nullptr;
  state.watchedLeaf = leaf;
  // A missing leaf or an empty value counts as true; other text must spell "true", so "no" gives
  // false.
  state.throwExceptions = leaf == nullptr || leaf->Value().empty() || IsTrueText(leaf->Value());
  if (leaf != nullptr) {
    state.watch = leaf->ValueChanged().Subscribe([](const std::string& value) {
      State().throwExceptions = value.empty() || IsTrueText(value);
    });
  }
}

// Stops following the configuration but keeps the last value of the switch.
void Exceptions::Deinitialize() {
  ExceptionsState& state = State();
  state.watch.Reset();
  state.treeWatch.Reset();
  state.watchedLeaf = nullptr;
}

bool Exceptions::ThrowExceptions() { return State().throwExceptions.load(std::memory_order_relaxed); }

engine::Subscription Exceptions::SubscribeWouldThrow(std::function<void(const FrameworkException&)> handler) {
  ExceptionsState& state = State();
  std::lock_guard lock(state.mutex);
  return state.wouldThrow.Subscribe(std::move(handler));
}

void Exceptions::Report(const FrameworkException& exception) {
  ExceptionsState& state = State();
  {
    // The lock covers the handlers only and is released before the log is written.
    std::lock_guard lock(state.mutex);
    state.wouldThrow.Raise(exception);
  }
  engine::Log::Instance().Write(engine::LogLevel::Error, "Exception has not been thrown! " + exception.ToString());
}

}  // namespace framework
