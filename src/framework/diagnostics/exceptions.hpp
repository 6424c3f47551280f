#pragma once

#include <atomic>
#include <concepts>
#include <functional>

#include "engine/core/event.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"

namespace framework {

class PropertyTree;

// The diagnostics switch that decides whether framework errors are thrown. Every framework
// operation said to report an error does so through `Throw` and continues with its fallback
// when the call returns. Off until `Initialize`, then following the "throwExceptions" leaf of
// the "diagnostics" subtree ("true" when absent).
class Exceptions {
 public:
  static constexpr const char* throwExceptionsPropertyPath = "throwExceptions";

  // Watches "throwExceptions" of `diagnosticsTree` (may be null): the switch is on exactly
  // when the value, lower-cased, is "true"; a missing tree, leaf or value counts as "true".
  // A leaf added to the subtree later is followed from then on.
  static void Initialize(PropertyTree* diagnosticsTree);
  // Stops watching; the switch keeps its last value.
  static void Deinitialize();

  [[nodiscard]] static bool ThrowExceptions();

  // Throws `exception` when the switch is on; otherwise raises `WouldThrow` and writes
  // "Exception has not been thrown! " and the exception's full text to the engine console as
  // an error, then returns. Safe from any thread.
  template <std::derived_from<FrameworkException> E>
  static void Throw(const E& exception) {
    if (ThrowExceptions()) throw exception;
    Report(exception);
  }

  // Subscribes to `WouldThrow(exception)`, raised for each error that is logged instead of
  // thrown (on the thread that reported it).
  [[nodiscard]] static engine::Subscription SubscribeWouldThrow(std::function<void(const FrameworkException&)> handler);

 private:
  static void WatchLeaf(PropertyTree* diagnosticsTree);
  static void Report(const FrameworkException& exception);
};

}  // namespace framework
