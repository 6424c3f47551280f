/*
 * Builds folder paths ending in "/" and creates directories, with the data path kept in a static
 * optional after its first use.
 */
#include "src/foundation/util/file_utils.hpp"

#include <filesystem>

#include "engine/core/facades.hpp"

namespace game {

std::optional<std::string> FileUtils::dataPath;

const std::string& FileUtils::DataPath() {
  if (!dataPath) dataPath = engine::Application::Paths().persistentDataPath.string() + "/";
  return *dataPath;
}

std::string FileUtils::CurrentDirectory() { return std::filesystem::current_path().string() + "/"; }

void FileUtils::CreateDirectory(std::string_view directory) {
  const std::filesystem::path path(directory);
  // This overload of create_directories reports failure by throwing
  // std::filesystem::filesystem_error, which passes on to the caller.
  if (!std::filesystem::exists(path)) std::filesystem::create_directories(path);
}

void FileUtils::CreateDirectoryInDataPath(std::string_view directory) {
  CreateDirectory(DataPath() + std::string(directory));
}

}  // namespace game
