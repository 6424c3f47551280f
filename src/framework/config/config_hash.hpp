#pragma once

#include <string_view>

namespace framework {

// The digest recorded for the shipped configuration when the build was made (lower-case hex
// MD5 of "Core/config"), or empty text when none was recorded.
class ConfigHash {
 public:
  static std::string_view HashValue();
};

}  // namespace framework
