#pragma once

#include <memory>
#include <string>

#include "platform/native/native_bridge.hpp"

namespace platform {

// Stand-in of the maker's device utility class `com.qor.tirnaandroidnative.Utils`: the static
// "instance" gives the utility object, which answers "IsHmsOnly" (whether only the phone
// maker's services are present) and "getISOCountry" (the country as an ISO 3166-1 alpha-3
// code), as scripted.
class DeviceUtils final : public NativeClass {
 public:
  static constexpr const char* kClassName = "com.qor.tirnaandroidnative.Utils";

  static std::shared_ptr<DeviceUtils> Install();
  static std::shared_ptr<DeviceUtils> Installed();

  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override;

  bool hmsOnly = false;
  std::string isoCountry = "USA";
};

// A native class that only takes calls (the bridge records them) and answers nothing: the
// crash-reporting wrapper `com.vellmar.sdk.firebase.FCrashlytics` and the audience network's
// settings `com.facebook.ads.AdSettings`.
class SilentClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
};

inline constexpr const char* kCrashlyticsClass = "com.vellmar.sdk.firebase.FCrashlytics";
inline constexpr const char* kAdSettingsClass = "com.facebook.ads.AdSettings";

}  // namespace platform
