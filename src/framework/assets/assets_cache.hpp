#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/framework/assets/asset_metadata.hpp"

namespace framework {

// The remote-asset cache under the persistent data folder. Paths here are relative to that
// folder ("Temp/video_123"); each goes through the folder's safe join, so a path that would
// leave it is refused. A cached file P has its record at P + ".meta" and its data at P plus the
// record's extension.
//
// A record that cannot be read counts as not cached: the pair is deleted and an error logged. So
// does one that is not a regular file, or whose members are not what this cache writes (an
// extension with a path in it, a version that is not an unsigned 32-bit number, a wrong kind).
// Main thread, or one thread at a time.
class AssetsCache {
 public:
  static constexpr const char* kBundlesFolder = "AssetBundles";
  static constexpr const char* kTemporaryFolder = "Temp";

  // The record of P, or nullopt (missing, or unreadable: then the pair is deleted).
  [[nodiscard]] static std::optional<AssetMetadata> ReadRecord(const std::string& path);
  // Writes the record of P through a temporary file; false when it could not be written.
  static bool WriteRecord(const std::string& path, const AssetMetadata& record);

  // P is cached when its record and its data file exist.
  [[nodiscard]] static bool IsInCache(const std::string& path);
  // The data file of P: P plus the recorded extension.
  [[nodiscard]] static std::string DataPath(const std::string& path, const AssetMetadata& record);
  // True when P is cached in `requiredVersion` or later (a later one is logged as a warning).
  [[nodiscard]] static bool IsCurrent(const std::string& path, std::uint32_t requiredVersion);

  // The temporary path of a URL: "Temp/<name>_<hash>", where the name is the URL's last path
  // segment (before "?" or "#", never decoded) without its extension, kept to
  // [A-Za-z0-9._-] and 64 characters, and the hash an unsigned 32-bit FNV-1a of the URL.
  [[nodiscard]] static std::string TemporaryPath(std::string_view url);

  struct Lookup {
    std::string path;  // the data file, relative; empty when nothing is cached
    bool current = false;
  };
  // The cached file of `url`, and whether it is current for `requiredVersion`.
  [[nodiscard]] static Lookup GetCachedFilePathForUrl(std::string_view url, std::uint32_t requiredVersion);

  // Deletes the record and data of P; with `removeEmptyFolders`, then the folders above it that
  // are empty, up to (never including) its cache root.
  static void Delete(const std::string& path, bool removeEmptyFolders);
  // Moves P and its record to Q, replacing what is there; false when P or its record is missing.
  static bool Move(const std::string& from, const std::string& to);
  // The data files recorded below `folder` (relative paths, extension included); a missing
  // folder lists as empty. Records that cannot be read are deleted on the way.
  [[nodiscard]] static std::vector<std::string> List(const std::string& folder);
  // Deletes the temporary files of downloads below `folder` that no running transfer owns (a
  // process that ended mid-download left them).
  static void RemoveLeftoverDownloads(const std::string& folder);

  // Marks the data file as used now (its last access), for the retention of temporary files.
  static void Touch(const std::string& dataPath);
  // The data file's last access, or nullopt when it is missing.
  [[nodiscard]] static std::optional<std::chrono::system_clock::time_point> LastAccess(const std::string& dataPath);

  // The absolute path of a relative one; empty when refused.
  [[nodiscard]] static std::string Absolute(const std::string& path);
};

}  // namespace framework
