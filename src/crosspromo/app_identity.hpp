#pragma once

#include <string>

namespace crosspromo {

// The application's store identifier (its package name) and the device's locale as the ad
// server is told them: two-letter region ("US") and language ("en"). The host sets them at
// start-up from the platform. Safe from any thread.
class AppIdentity {
 public:
  [[nodiscard]] static std::string StoreApplicationIdentifier();
  [[nodiscard]] static std::string RegionCode();
  [[nodiscard]] static std::string LanguageCode();
  static void Set(std::string storeApplicationIdentifier, std::string regionCode, std::string languageCode);
  // Back to no identifier and "US"/"en".
  static void Reset();
};

}  // namespace crosspromo
