#pragma once

#include <string>

namespace framework {

// A language culture: "" (invariant), "de" or "de-DE".
struct CultureInfo {
  std::string name;
  // The two-letter (or three-letter) language part, lower case; empty for the invariant culture.
  [[nodiscard]] std::string TwoLetterLanguage() const { return name.substr(0, name.find('-')); }
};

// A country region, by its ISO 3166 alpha-2 code.
struct RegionInfo {
  std::string name;
};

// The device's language and country, read once from the platform's locale class by the load
// hook that runs after the code loads. Until then the culture is the invariant one and the
// region the platform's current one.
//
// Legacy language codes some devices report are mapped to their current ones ("iw" → "he",
// "in" → "id", "ji" → "yi"). A language that is not a valid culture gives the platform's
// current culture; nothing here throws.
class SystemLocaleProvider {
 public:
  // The platform's own culture and region (this system's devices default to en-US).
  static constexpr const char* kCurrentCulture = "en-US";
  static constexpr const char* kCurrentRegion = "US";

  static void Initialize();
  [[nodiscard]] static const framework::CultureInfo& CultureInfo();
  [[nodiscard]] static const framework::RegionInfo& RegionInfo();
  // Back to the state before `Initialize`.
  static void Reset();
};

}  // namespace framework
