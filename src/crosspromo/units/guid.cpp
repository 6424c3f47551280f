/*
 * Makes random identifiers for ad handles and reads the flag text that native events carry.
 */
#include "src/crosspromo/units/guid.hpp"

#include <cctype>
#include <cstdint>
#include <random>

namespace crosspromo {

std::string NewGuid() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    int value = nibble(device);
    if (i == 12) value = 4;                  // version 4: random
    // Keeps the two low bits and sets the top one: 13 & 3 is 1, and 8 | 1 gives 9, so this digit
    // is 8, 9, a or b.
    if (i == 16) value = 8 | (value & 3);    // the variant bits
    text += kDigits[value];
  }
  return text;
}

bool ParseFlagText(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true";
}

}  // namespace crosspromo
