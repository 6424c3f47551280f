#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/framework/util/enum_names.hpp"

namespace framework {

// The root folder a relative path is resolved against.
enum class TargetDirectory { Global = 0, DataPath = 1, PersistentDataPath = 2, Cache = 3, StreamingAssets = 4 };

constexpr auto EnumEntries(TargetDirectory) {
  using T = TargetDirectory;
  return std::array{EnumEntry<T>{T::Global, "Global"}, EnumEntry<T>{T::DataPath, "DataPath"},
                    EnumEntry<T>{T::PersistentDataPath, "PersistentDataPath"}, EnumEntry<T>{T::Cache, "Cache"},
                    EnumEntry<T>{T::StreamingAssets, "StreamingAssets"}};
}

// File access by root folder. `Global` uses a path unchanged; for the other roots the path
// must be relative and stay inside the root: an absolute path or a ".." part is refused
// (reported through `Exceptions::Throw`, then treated as a missing file). Streaming assets are
// a read-only folder. Each write goes to its own temporary file renamed over the target, so a
// crash never leaves a half-written file and concurrent writers never mix. Safe from any thread.
class FileUtility {
 public:
  // The absolute path of `relativePath` under `target`, or empty text when refused.
  [[nodiscard]] static std::string GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target);

  [[nodiscard]] static bool FileExists(std::string_view relativePath, TargetDirectory target);
  [[nodiscard]] static bool DirectoryExists(std::string_view relativePath, TargetDirectory target);
  // The UTF-8 text of the file, or nullopt when it is missing or unreadable.
  [[nodiscard]] static std::optional<std::string> ReadTextFile(std::string_view relativePath, TargetDirectory target);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadBinaryFile(std::string_view relativePath, TargetDirectory target);

  // Creates the parent folder when missing and writes (overwriting); false on failure (logged).
  static bool WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target);
  static bool WriteBinaryFile(std::string_view relativePath, const std::vector<std::uint8_t>& bytes, TargetDirectory target);
  // The same on a worker thread; `callback(success)` runs on the main thread.
  static void WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target,
                                 std::function<void(bool)> callback = {});
  static void WriteBinaryFileAsync(std::string relativePath, std::vector<std::uint8_t> bytes, TargetDirectory target,
                                   std::function<void(bool)> callback = {});

  // These act only when the source exists.
  static bool DeleteFile(std::string_view relativePath, TargetDirectory target);
  // Refuses an occupied destination ("Cannot move file to the occupied path."); creates the
  // destination folder when missing.
  static bool MoveFile(std::string_view oldPath, std::string_view newPath, TargetDirectory target);
  static bool CreateDirectory(std::string_view relativePath, TargetDirectory target);
  static bool DeleteDirectory(std::string_view relativePath, TargetDirectory target);

  // Joins with "/" without doubling a separator.
  [[nodiscard]] static std::string CombinePath(std::initializer_list<std::string_view> parts);
  // Prefixes "file://" when the path has no "://".
  [[nodiscard]] static std::string FixPathFileProtocol(std::string_view path);
};

}  // namespace framework
