/*
 * Works out the device's culture and region from the platform's locale object and keeps them in
 * one function-local static. Initialize overwrites that state, the two getters return references
 * into it, and Reset restores its starting values. Language and country are validated separately,
 * so a bad value in one does not discard the other.
 */
#include "src/framework/metadata/system_locale_provider.hpp"

#include <cctype>
#include <string_view>

#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"

namespace framework {

namespace {

struct LocaleState {
  framework::CultureInfo culture;
  framework::RegionInfo region{SystemLocaleProvider::kCurrentRegion};
};

LocaleState& State() {
  static LocaleState state;
  return state;
}

// An empty text passes, so callers check the length as well. The cast to unsigned char is needed
// because the C character tests are undefined for negative values.
bool AllOf(std::string_view text, int (*test)(int)) {
  for (char c : text)
    if (!test(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An ISO 639 language code (two or three letters), with the legacy codes mapped.
std::string CultureLanguage(std::string language) {
  language = Lower(std::move(language));
  // Lower-casing comes first, so "IW" also reaches the legacy mapping below and becomes "he".
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, &::isalpha)) return {};
  if (language == "iw") return "he";
  if (language == "in") return "id";
  if (language == "ji") return "yi";
  return language;
}

// An ISO 3166 alpha-2 country code, or empty.
std::string RegionCode(std::string country) {
  country = Upper(std::move(country));
  if (country.size() != 2 || !AllOf(country, &::isalpha)) return {};
  return country;
}

}  // namespace

void SystemLocaleProvider::Initialize() {
  LocaleState& state = State();
  std::shared_ptr<platform::NativeObject> locale;
  if (platform::NativeBridge::HasClass(platform::DeviceLocale::kClassName)) {
    locale = platform::ObjectOf(platform::NativeBridge::CallStatic(platform::DeviceLocale::kClassName, "getDefault").value);
  }
  // Reached when the class is absent or the call yields no object; both values then take the
  // platform defaults.
  if (!locale) {
    // The framework:: qualifier is required: inside this class the plain name CultureInfo means
    // the member function.
    state.culture = framework::CultureInfo{kCurrentCulture};
    state.region = framework::RegionInfo{kCurrentRegion};
    return;
  }
  const std::string country = RegionCode(platform::TextOf(locale->Call("getCountry", {})));
  // The region always gets a value, while the culture below uses the country only if it was valid.
  // Language "es" with country "419" gives region "US" and culture "es"; "iw" with "il" gives
  // region "IL" and culture "he-IL".
  state.region = framework::RegionInfo{country.empty() ? std::string(kCurrentRegion) : country};
  const std::string language = CultureLanguage(platform::TextOf(locale->Call("getLanguage", {})));
  if (language.empty()) {
    state.culture = framework::CultureInfo{kCurrentCulture};
  } else if (country.empty()) {
    state.culture = framework::CultureInfo{language};
  } else {
    state.culture = framework::CultureInfo{language + "-" + country};
  }
}

const CultureInfo& SystemLocaleProvider::CultureInfo() { return State().culture; }
const RegionInfo& SystemLocaleProvider::RegionInfo() { return State().region; }

// Assigns in place, so references handed out earlier stay valid and show the reset values.
void SystemLocaleProvider::Reset() { State() = LocaleState{}; }

}  // namespace framework
