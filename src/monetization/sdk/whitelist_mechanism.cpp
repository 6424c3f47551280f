/*
 * Answers whether an app is present by asking Android's package manager for its launch intent
 * through the native bridge. Each query starts from the current activity and keeps nothing between
 * calls, so an app installed later is noticed.
 */
#include "src/monetization/sdk/whitelist_mechanism.hpp"

#include <exception>
#include <memory>

#include "engine/core/log.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/native/native_bridge.hpp"

namespace sdk {

engine::Ref<WhitelistMechanism> WhitelistMechanism::instance_;

bool WhitelistMechanism::HasApp(const std::string& productName) const {
  try {
    std::shared_ptr<platform::NativeObject> activity = platform::CurrentActivity();
    if (!activity) return false;
    std::shared_ptr<platform::NativeObject> packages = platform::ObjectOf(platform::NativeBridge::CallInstance(activity, "getPackageManager"));
    // Released before the null check, so the early return leaves no activity handle behind.
    platform::NativeBridge::Release(activity);
    if (!packages) return false;
    std::shared_ptr<platform::NativeObject> intent =
        platform::ObjectOf(platform::NativeBridge::CallInstance(packages, "getLaunchIntentForPackage", {productName}));
    platform::NativeBridge::Release(packages);
    // The intent is never started; its existence is the answer. An installed package without a
    // launchable activity therefore counts as absent.
    const bool installed = intent != nullptr;
    platform::NativeBridge::Release(intent);
    return installed;
  } catch (const std::exception& error) {
    engine::Debug::LogWarning("WhitelistMechanism::HasApp " + productName + ": " + error.what());
    return false;
  }
}

bool WhitelistMechanism::IsFbInstalled() {
  const WhitelistMechanism* whitelist = instance();
  if (!whitelist) return false;
  // Stops at the first hit, sparing the remaining platform calls.
  for (const char* package : {"com.facebook.orca", "com.facebook.mlite", "com.facebook.lite", "com.facebook.katana"})
    if (whitelist->HasApp(package)) return true;
  return false;
}

}  // namespace sdk
