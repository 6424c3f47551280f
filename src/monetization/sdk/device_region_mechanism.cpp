/*
 * Turns the three-letter country code reported by a Java utility object into a two-letter one
 * through a fixed table. GetDeviceLocalization hands its text to ToAlpha2 even when the fetch
 * failed, so an empty text reaches "US" by the same route as an unlisted code. The lookup is a
 * binary search and depends on the table's order, which is checked at build time.
 */
#include "src/monetization/sdk/device_region_mechanism.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "engine/core/log.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/android_utils.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

namespace {

// Both views point at string literals, which live as long as the program, so an entry owns
// nothing.
struct CountryCode {
  std::string_view alpha3;
  std::string_view alpha2;
};

// Sorted by the alpha-3 key.
constexpr std::array<CountryCode, 126> kCountries = {{
    {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"}, {"AZE", "AZ"},
    {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"}, {"BLZ", "BZ"}, {"BOL", "BO"},
    {"BRA", "BR"}, {"BRN", "BN"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"}, {"CHN", "CN"}, {"COL", "CO"}, {"CRI", "CR"},
    {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"}, {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ESP", "ES"},
    {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"}, {"FRA", "FR"}, {"FRO", "FO"}, {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"},
    {"GRL", "GL"}, {"GTM", "GT"}, {"HKG", "HK"}, {"HND", "HN"}, {"HRV", "HR"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"},
    {"IRL", "IE"}, {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"},
    {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"}, {"KOR", "KR"}, {"KWT", "KW"}, {"LAO", "LA"},
    {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"}, {"LVA", "LV"}, {"MAC", "MO"},
    {"MAR", "MA"}, {"MCO", "MC"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"}, {"MLT", "MT"}, {"MNE", "ME"}, {"MNG", "MN"},
    {"MYS", "MY"}, {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"}, {"NOR", "NO"}, {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"},
    {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"}, {"PHL", "PH"}, {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"},
    {"QAT", "QA"}, {"ROU", "RO"}, {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SCG", "CS"}, {"SEN", "SN"}, {"SGP", "SG"},
    {"SLV", "SV"}, {"SRB", "RS"}, {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SYR", "SY"}, {"TAJ", "TJ"}, {"THA", "TH"},
    {"TKM", "TM"}, {"TTO", "TT"}, {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"}, {"USA", "US"},
    {"UZB", "UZ"}, {"VEN", "VE"}, {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"},
}};

// The comparison is strict, so a repeated key fails the build just as a misplaced one does. A new
// "AND" row, for example, has to go between "ALB" and "ARE".
constexpr bool SortedByKey() {
  for (std::size_t i = 1; i < kCountries.size(); ++i)
    if (!(kCountries[i - 1].alpha3 < kCountries[i].alpha3)) return false;
  return true;
}
static_assert(SortedByKey(), "the country table is searched by halves");

}  // namespace

std::string DeviceRegionMechanism::ToAlpha2(std::string_view alpha3) {
  const std::string key = ToUpper(alpha3);
  // The search gives the first entry not less than the key, which need not be a match: "AAA" lands
  // on "AFG" and "ZZZ" on the end. Both tests below are therefore needed, the end test first
  // because the end cannot be dereferenced.
  const auto found = std::lower_bound(kCountries.begin(), kCountries.end(), key,
                                      [](const CountryCode& entry, const std::string& wanted) { return entry.alpha3 < wanted; });
  if (found == kCountries.end() || found->alpha3 != key) return "US";
  return std::string(found->alpha2);
}

std::string DeviceRegionMechanism::GetDeviceLocalization() const {
  std::string country;
  try {
    std::shared_ptr<platform::NativeObject> utils = AndroidUtils::UtilityObject();
    if (utils) country = platform::TextOf(platform::NativeBridge::CallInstance(utils, "getISOCountry"));
    platform::NativeBridge::Release(utils);
  } catch (const std::exception& error) {
    // An error before the assignment leaves `country` empty, so the caller still gets "US" and no
    // std::exception escapes.
    engine::Debug::LogError(std::string("DeviceRegionMechanism::GetDeviceLocalization ") + error.what());
  }
  return ToAlpha2(country);
}

}  // namespace sdk
