#pragma once

#include <array>
#include <cstdint>

#include "src/framework/util/enum_names.hpp"

namespace framework {

// Severity of a log message, also used as a mask of severities. A mask with every bit set
// (as configurations write "all": 2147483647 or -1) passes everything.
enum class Severity : std::int32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

constexpr auto EnumEntries(Severity) {
  using S = Severity;
  return std::array{EnumEntry<S>{S::None, "None"}, EnumEntry<S>{S::Info, "Info"}, EnumEntry<S>{S::Warning, "Warning"},
                    EnumEntry<S>{S::Error, "Error"}, EnumEntry<S>{S::All, "All"}};
}
constexpr bool IsFlagsEnum(Severity) { return true; }

// True when `mask` lets `severity` through.
constexpr bool SeverityPasses(Severity mask, Severity severity) {
  return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(severity)) != 0;
}

// Every bit set: the default mask of outputs and category rules.
inline constexpr Severity kAllSeverityBits = static_cast<Severity>(0x7fffffff);

}  // namespace framework
