#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/framework/util/enum_names.hpp"

namespace framework {

// Consent kinds (flags).
enum class ConsentType : std::int32_t {
  None = 0,
  PrivacyPolicy = 1,
  Analytics = 2,
  Profiling = 4,
  AdvertisingIdentifier = 8,
  Over16YearsOld = 16,
  All = 31,
};

constexpr auto EnumEntries(ConsentType) {
  using T = ConsentType;
  return std::array{EnumEntry<T>{T::None, "None"},
                    EnumEntry<T>{T::PrivacyPolicy, "PrivacyPolicy"},
                    EnumEntry<T>{T::Analytics, "Analytics"},
                    EnumEntry<T>{T::Profiling, "Profiling"},
                    EnumEntry<T>{T::AdvertisingIdentifier, "AdvertisingIdentifier"},
                    EnumEntry<T>{T::Over16YearsOld, "Over16YearsOld"},
                    EnumEntry<T>{T::All, "All"}};
}
constexpr bool IsFlagsEnum(ConsentType) { return true; }

enum class ConsentStatus : std::int32_t { Unknown = 0, Granted = 1, Denied = 2 };

constexpr auto EnumEntries(ConsentStatus) {
  using S = ConsentStatus;
  return std::array{EnumEntry<S>{S::Unknown, "Unknown"}, EnumEntry<S>{S::Granted, "Granted"}, EnumEntry<S>{S::Denied, "Denied"}};
}

// The single kinds in ascending order.
inline constexpr std::array<ConsentType, 5> kSingleConsentTypes = {ConsentType::PrivacyPolicy, ConsentType::Analytics,
                                                                     ConsentType::Profiling, ConsentType::AdvertisingIdentifier,
                                                                     ConsentType::Over16YearsOld};

// The kinds in the order they are asked for.
inline constexpr std::array<ConsentType, 5> kConsentPriority = {ConsentType::PrivacyPolicy, ConsentType::Analytics,
                                                                  ConsentType::Profiling, ConsentType::Over16YearsOld,
                                                                  ConsentType::AdvertisingIdentifier};

// True for exactly one of the single kinds.
constexpr bool IsSingleConsentType(ConsentType type) {
  for (ConsentType single : kSingleConsentTypes)
    if (single == type) return true;
  return false;
}

// The position in `kConsentPriority` of the first kind `mask` contains (5 for none).
constexpr int ConsentPriorityIndex(ConsentType mask) {
  for (std::size_t i = 0; i < kConsentPriority.size(); ++i)
    if (HasAnyFlag(mask, kConsentPriority[i])) return static_cast<int>(i);
  return static_cast<int>(kConsentPriority.size());
}

// A single kind and its status.
struct ConsentState {
  ConsentType consentType = ConsentType::None;
  ConsentStatus consentStatus = ConsentStatus::Unknown;

  friend bool operator==(const ConsentState&, const ConsentState&) = default;
};

// What a consent view (or a request) ends with: an error text, or the states it decided.
struct ConsentViewResult {
  std::string Error;
  std::vector<ConsentState> ConsentsStates;

  [[nodiscard]] bool HasError() const { return !Error.empty(); }
  static ConsentViewResult FromError(std::string error) { return ConsentViewResult{std::move(error), {}}; }
  static ConsentViewResult FromStates(std::vector<ConsentState> states) { return ConsentViewResult{{}, std::move(states)}; }
};

}  // namespace framework
