/*
 * Pairs the values of two enums with their names, so that text such as a log line can be made from
 * a value. The unnamed argument of `EnumEntries` only picks the overload for its type.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/framework/util/enum_names.hpp"

namespace crosspromo {

// The kinds of cross-promotion ad.
enum class AdUnit : std::int32_t { EmbeddedSquare = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };

constexpr auto EnumEntries(AdUnit) {
  using U = AdUnit;
  // The array takes its length from the list, so a new enumerator needs an entry here to have a
  // name.
  return std::array{framework::EnumEntry<U>{U::EmbeddedSquare, "EmbeddedSquare"}, framework::EnumEntry<U>{U::Banner, "Banner"},
                    framework::EnumEntry<U>{U::Interstitial, "Interstitial"}, framework::EnumEntry<U>{U::Rewarded, "Rewarded"}};
}

// What an embedded square does when it is clicked.
enum class EmbeddedSquareBehaviourOnClick : std::int32_t { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };

constexpr auto EnumEntries(EmbeddedSquareBehaviourOnClick) {
  using B = EmbeddedSquareBehaviourOnClick;
  return std::array{framework::EnumEntry<B>{B::DoNothing, "DoNothing"}, framework::EnumEntry<B>{B::ShowNextVideo, "ShowNextVideo"},
                    framework::EnumEntry<B>{B::Hide, "Hide"}};
}

}  // namespace crosspromo
