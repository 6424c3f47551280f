/*
 * Funnels the service's native calls through one helper that logs a missing class or a standard
 * exception instead of passing it on to the caller.
 */
#include "src/monetization/sdk/android_firebase_crashlytics_service.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/sc_core_modules.hpp"

namespace sdk {

void AndroidFirebaseCrashlyticsService::Initialize() {
  if (!BeginInitialize()) return;
  // Comes before the keys, whose failures Call only logs, so a wrapper class that cannot be opened
  // does not keep initialization from succeeding.
  Succeed();
  SetCustomKey("SCSDK Version", std::string(SCSDKVersion));
  for (const auto& [module, version] : SCCoreModules()) SetCustomKey(module, version);
}

void AndroidFirebaseCrashlyticsService::Call(std::string_view method, platform::NativeArgs args) {
  if (!platform::NativeBridge::HasClass(kClassName)) {
    engine::Debug::LogError(std::string(ClassName()) + ": the class " + kClassName + " cannot be opened; " + std::string(method) +
                            " is skipped");
    return;
  }
  try {
    platform::NativeBridge::CallStatic(kClassName, method, std::move(args));
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string(ClassName()) + "::" + std::string(method) + " failed: " + error.what());
  }
}

}  // namespace sdk
