#pragma once

#include <string>

namespace crosspromo {

// A new random GUID in its 36-character hyphenated lower-case form.
[[nodiscard]] std::string NewGuid();

// "True" or "False" in any letter case; anything else is false.
[[nodiscard]] bool ParseFlagText(const std::string& text);

}  // namespace crosspromo
