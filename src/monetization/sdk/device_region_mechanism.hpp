#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace sdk {

// The device's country as an ISO 3166-1 alpha-2 code, from the maker's utility class (which
// answers alpha-3). Lives on "DeviceRegionMechanism" under the SDK root; nothing in the SDK
// asks it, it is offered to the game.
class DeviceRegionMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DeviceRegionMechanism";

  // The utility class's country, upper-cased and converted; "US" for a code the table does
  // not know and when the utility cannot answer (logged).
  [[nodiscard]] std::string GetDeviceLocalization() const;

  // The fixed 126-entry conversion: "TAJ" gives "TJ" and "SCG" gives "CS", as the table has
  // always held; anything else outside it gives "US".
  [[nodiscard]] static std::string ToAlpha2(std::string_view alpha3);
};

// The store language of the build: always "US" on this platform.
class PlistAndAppVerReader final : public engine::Component {
 public:
  [[nodiscard]] std::string GetAppstoreLang() const { return "US"; }
};

}  // namespace sdk
