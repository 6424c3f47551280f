#pragma once

#include "src/framework/config/property_tree.hpp"
#include "src/framework/diagnostics/exceptions.hpp"

namespace framework::testing {

// Sets the diagnostics switch for the lifetime of the object and switches it off afterwards,
// as it is before the framework starts.
class ThrowExceptionsScope {
 public:
  explicit ThrowExceptionsScope(bool throwExceptions) { Set(throwExceptions); }
  ~ThrowExceptionsScope() { Set(false); }
  ThrowExceptionsScope(const ThrowExceptionsScope&) = delete;
  ThrowExceptionsScope& operator=(const ThrowExceptionsScope&) = delete;

 private:
  static void Set(bool value) {
    PropertyTree diagnostics;
    diagnostics.AddProperty("throwExceptions", value ? "true" : "false");
    Exceptions::Initialize(&diagnostics);
    Exceptions::Deinitialize();
  }
};

}  // namespace framework::testing
