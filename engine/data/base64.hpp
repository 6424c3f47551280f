#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Base64 {

// The standard alphabet (A-Z, a-z, 0-9, '+', '/') with '=' padding to a multiple of four.
std::string Encode(const std::vector<std::uint8_t>& bytes);
// None for text that is not padded standard Base64 (wrong length, a foreign character, padding
// anywhere but at the end, or non-zero bits left over); no blanks are allowed.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace engine::Base64
