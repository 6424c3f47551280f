#pragma once

#include <optional>
#include <string>

namespace platform {

// The device's language and country as the platform's locale class reports them.
struct LocaleInfo {
  std::string language;  // ISO 639 code, as the device gives it ("en", "iw", ...)
  std::string country;   // ISO 3166 alpha-2 code, or empty
};

// Stand-in of the platform class "java.util.Locale": its static "getDefault" gives an object
// with "getLanguage" and "getCountry", or nothing when no locale is set. The default device
// locale is en/US. Main thread only.
class DeviceLocale {
 public:
  static constexpr const char* kClassName = "java.util.Locale";

  // Registers the class on the native bridge.
  static void Install();
  static void Set(std::optional<LocaleInfo> locale);
  [[nodiscard]] static std::optional<LocaleInfo> Get();
  // Back to en/US.
  static void Reset();
};

}  // namespace platform
