#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Paths under the application's persistent data folder, and directory creation.
class FileUtils {
 public:
  // The persistent data folder followed by "/", computed on first use and cached.
  static const std::string& DataPath();
  // The process's current directory followed by "/", computed on every use.
  static std::string CurrentDirectory();
  // Creates the directory and any missing parents unless it exists.
  static void CreateDirectory(std::string_view directory);
  // The same for DataPath() + `directory`, joined as given: only code calls it, never with
  // outside input.
  static void CreateDirectoryInDataPath(std::string_view directory);

  static void ResetForTests() { dataPath.reset(); }

 private:
  static std::optional<std::string> dataPath;
};

}  // namespace game
