#pragma once

#include <string_view>

namespace framework {

// Measures named stretches of execution and logs their length.
class Performance {
 public:
  // Starts measuring `key`; a key already measured logs "The key {0} already is measured. ignoring".
  static void StartExecution(std::string_view key);
  // Logs the seconds since `StartExecution(key)` and their count in 60 FPS frames, then forgets
  // the key.
  static void EndExecution(std::string_view key);
};

}  // namespace framework
