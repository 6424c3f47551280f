#pragma once

#include <string>
#include <string_view>

#include "platform/native/native_value.hpp"
#include "src/monetization/sdk/firebase_services.hpp"

namespace sdk {

// Crash reporting through the maker's wrapper class (static calls). On start it reports the
// SDK's version and every entry of `SCCoreModules` as custom keys. It runs on every device,
// the phone maker's own included. A wrapper class that cannot be opened, or a call that
// fails, is logged and does nothing.
class AndroidFirebaseCrashlyticsService final : public IFirebaseCrashlyticsService, public FirebaseServiceLifeCycle {
 public:
  static constexpr const char* kTypeName = "Vellmar.SCSDK.Firebase.AndroidFirebaseCrashlyticsService";
  static constexpr const char* kClassName = "com.vellmar.sdk.firebase.FCrashlytics";

  AndroidFirebaseCrashlyticsService() : FirebaseServiceLifeCycle("AndroidFirebaseCrashlyticsService") {}

  void Initialize() override;
  void Deinitialize() override { RunDeinitialize(); }

  void SetCustomKey(const std::string& key, const std::string& value) override { Call("setCustomKey", {key, value}); }
  void SetCustomKey(const std::string& key, int value) override { Call("setCustomKey", {key, value}); }
  void SetCustomKey(const std::string& key, float value) override { Call("setCustomKey", {key, value}); }
  void SetCustomKey(const std::string& key, bool value) override { Call("setCustomKey", {key, value}); }
  void LogMessage(const std::string& message) override { Call("logMessage", {message}); }
  void SetUserId(const std::string& identifier) override { Call("setUserId", {identifier}); }
  // The exception crosses as its message text.
  void LogException(const std::exception& ex) override { Call("logException", {std::string(ex.what())}); }
  void SetCrashlyticsCollectionEnabled(bool enabled) override { Call("setCrashlyticsCollectionEnabled", {enabled}); }
  // Asks the wrapper for its test crash (the stand-in only records it).
  void CrashlyticsCrash() override { Call("crashTest", {}); }

 private:
  void Call(std::string_view method, platform::NativeArgs args);
};

}  // namespace sdk
