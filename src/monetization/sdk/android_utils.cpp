/*
 * Answers which services and store an Android build runs with, and turns event parameters into a
 * Java Bundle, reaching the Java side through the native bridge. The services answer is worked out
 * on the first call and then kept in two static fields that later calls read. The storefront
 * answer needs no Java call, only the application identifier.
 */
#include "src/monetization/sdk/android_utils.hpp"

#include <exception>
#include <string>
#include <type_traits>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/scsdk.hpp"

namespace sdk {

bool AndroidUtils::hmsOnlyCached_ = false;
bool AndroidUtils::hmsOnlyValue_ = false;

namespace {
constexpr const char* kUtilsClass = "com.qor.tirnaandroidnative.Utils";
}

bool AndroidUtils::IsHmsOnly() {
  if (hmsOnlyCached_) return hmsOnlyValue_;
  // Stays false when the class is missing, the object is null or the call throws, so a failure
  // counts as a no unless the local parameter says otherwise.
  bool utilitySays = false;
  try {
    if (std::shared_ptr<platform::NativeObject> utils = UtilityObject()) {
      utilitySays = platform::FlagOf(platform::NativeBridge::CallInstance(utils, "IsHmsOnly"));
      platform::NativeBridge::Release(utils);
    }
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string("AndroidUtils::IsHmsOnly ") + error.what());
  }
  // The parameter can turn the answer on but not off, and is read only if the utility class did
  // not say yes. The result is cached even after a failure, so later calls do not ask again.
  hmsOnlyValue_ = utilitySays || ToLower(SCSDK::GetLocalParameter("FORCE_HMS")) == "true";
  hmsOnlyCached_ = true;
  return hmsOnlyValue_;
}

std::shared_ptr<platform::NativeObject> AndroidUtils::UtilityObject() {
  if (!platform::NativeBridge::HasClass(kUtilsClass)) {
    engine::Debug::LogError(std::string("AndroidUtils: the class ") + kUtilsClass + " cannot be opened");
    return nullptr;
  }
  return platform::ObjectOf(platform::NativeBridge::CallStatic(kUtilsClass, "instance").value);
}

AndroidUtils::Storefront AndroidUtils::GetCurrentStorefront() {
  const std::string& identifier = engine::Application::Identifier();
  constexpr std::string_view kSuffix = ".huawei";
  // The length test comes first because the subtraction is unsigned and would wrap on a shorter
  // identifier. "com.a.huawei" has 12 characters and the suffix 7, so the comparison starts at
  // index 5 and matches.
  const bool huawei = identifier.size() >= kSuffix.size() && identifier.compare(identifier.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
  return huawei ? Storefront::HuaweiAppGallery : Storefront::GooglePlayStore;
}

std::shared_ptr<platform::NativeObject> AndroidUtils::CreateAndroidBundleFromDictionary(const EventParameters& parameters) {
  std::shared_ptr<platform::NativeObject> bundle = platform::ObjectOf(platform::NativeBridge::NewObject("android.os.Bundle").value);
  if (!bundle) return nullptr;
  for (const auto& [key, value] : parameters) {
    std::visit(
        [&, &name = key](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          // Only an empty string is skipped here; false and 0 are still put.
          if constexpr (std::is_same_v<T, std::string>) {
            if (!held.empty()) platform::NativeBridge::CallInstance(bundle, "putString", {name, held});
          } else if constexpr (std::is_same_v<T, bool>) {
            platform::NativeBridge::CallInstance(bundle, "putBoolean", {name, held});
          } else if constexpr (std::is_same_v<T, int>) {
            platform::NativeBridge::CallInstance(bundle, "putInt", {name, held});
          } else if constexpr (std::is_same_v<T, long long>) {
            platform::NativeBridge::CallInstance(bundle, "putLong", {name, held});
          } else if constexpr (std::is_same_v<T, float>) {
            platform::NativeBridge::CallInstance(bundle, "putFloat", {name, held});
          } else if constexpr (std::is_same_v<T, double>) {
            platform::NativeBridge::CallInstance(bundle, "putDouble", {name, held});
          }
        },
        value);
  }
  return bundle;
}

void AndroidUtils::ResetForTests() {
  hmsOnlyCached_ = false;
  hmsOnlyValue_ = false;
}

}  // namespace sdk
