#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace framework {

// Message digests. MD5 serves only change detection (configuration and patch identity), never
// security.
class CryptographyUtility {
 public:
  // The MD5 of the UTF-8 bytes of `text` as 32 lower-case hex digits.
  [[nodiscard]] static std::string MD5(std::string_view text);
  [[nodiscard]] static std::string MD5(std::span<const std::uint8_t> bytes);
};

}  // namespace framework
