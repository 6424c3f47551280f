/*
 * Keeps downloaded files on disk as pairs of a data file and a JSON record, and answers whether a
 * copy exists and is new enough. Lookups start in ReadRecord, which checks the record and deletes
 * the pair when it is bad, so even a query can change the disk. The data path is then built from
 * the recorded extension. Nothing is held in memory between calls, and an empty result from
 * Absolute means the path was refused.
 */
#include "src/framework/assets/assets_cache.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "src/framework/io/application.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/io/file_download_request.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/json/json_detail.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

namespace fs = std::filesystem;

namespace {

// Limits only the readable part of a temporary name; the underscore and the hash come on top.
constexpr std::size_t kMaxNameLength = 64;

// XOR with each byte, then multiply, wrapping modulo 2^32. The result is part of temporary file
// names, so changing it would make files already cached there unfindable by URL.
std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    // Without the cast, bytes above 127 would be sign-extended where char is signed, giving
    // another hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Plain ASCII ranges keep the result independent of the locale and drop the bytes of multi-byte
// characters.
bool IsSafeNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// A folder, or a path whose status cannot be read, counts as absent.
bool Exists(const std::string& absolute) {
  std::error_code error;
  return !absolute.empty() && fs::is_regular_file(absolute, error);
}

void RemoveFile(const std::string& absolute) {
  std::error_code error;
  if (!absolute.empty()) fs::remove(absolute, error);
}

// Why a parsed record is not one this cache writes, or empty: "fileVersion" an unsigned 32-bit
// number, "mimeType" a text, "fileExtension" empty or a dot and up to 15 letters and digits.
std::string RecordProblem(const PropertyTree& record) {
  if (record.HasSequentialLayout()) return "The record is an array.";
  const JsonProperty* version = record.GetProperty("fileVersion");
  unsigned long long number = 0;
  // The digits-only test comes on top of the range check, so a sign, a point or an exponent such
  // as "1e3" is refused even if the parser would take it.
  if (version == nullptr || version->ObjectType() != JsonObjectType::Number ||
      !json_detail::ParseUnsigned(version->Value(), std::numeric_limits<std::uint32_t>::max(), number) ||
      version->Value().find_first_not_of("0123456789") != std::string::npos)
    return "\"fileVersion\" is not an unsigned 32-bit whole number.";
  const JsonProperty* mimeType = record.GetProperty("mimeType");
  if (mimeType == nullptr || mimeType->ObjectType() != JsonObjectType::String) return "\"mimeType\" is not a text.";
  const JsonProperty* extension = record.GetProperty("fileExtension");
  if (extension == nullptr || extension->ObjectType() != JsonObjectType::String) return "\"fileExtension\" is not a text.";
  const std::string& text = extension->Value();
  // The text is appended to a path, so separators and further dots must not pass: ".mp4" is
  // accepted, "." and "./x" are not. The limit of 16 includes the dot. Empty is valid and means
  // that the data lies at the bare save path.
  const bool safe = text.empty() || (text.size() >= 2 && text.size() <= 16 && text[0] == '.' &&
                                     std::all_of(text.begin() + 1, text.end(), [](char c) {
                                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                                     }));
  if (!safe) return "\"fileExtension\" is not a dot and letters or digits: " + Json::Enquote(text);
  return {};
}

// The cache root a relative path lies under ("AssetBundles" or "Temp"), or its first part.
std::string RootOf(const std::string& path) { return path.substr(0, path.find_first_of("/\\")); }

}  // namespace

std::string AssetsCache::Absolute(const std::string& path) {
  return FileUtility::GetGlobalPathToFile(path, TargetDirectory::PersistentDataPath);
}

std::optional<AssetMetadata> AssetsCache::ReadRecord(const std::string& path) {
  const std::string recordPath = path + ".meta";
  const std::string absolute = Absolute(recordPath);
  if (absolute.empty()) return std::nullopt;
  std::error_code error;
  // symlink_status does not follow links, so a link at the record's place is judged as a link and
  // rejected below, whatever it points to.
  const fs::file_type type = fs::symlink_status(absolute, error).type();
  // A missing record, or one whose type cannot be determined, is a plain miss: nothing is deleted.
  if (type == fs::file_type::not_found || (error && type == fs::file_type::none)) return std::nullopt;
  std::string problem;
  std::optional<AssetMetadata> record;
  if (type != fs::file_type::regular) {
    problem = "It is not a regular file.";
  } else if (const std::optional<std::string> text = FileUtility::ReadTextFile(recordPath, TargetDirectory::PersistentDataPath)) {
    // Parsing or deserializing may throw; the message then becomes the logged reason for deleting
    // the pair.
    try {
      const std::unique_ptr<PropertyTree> tree = Json::GetPropertyTreeFromJson(*text);
      problem = RecordProblem(*tree);
      if (problem.empty()) record = Json::DeserializeFromPropertyTree<AssetMetadata>(*tree);
    } catch (const std::exception& failure) {
      problem = failure.what();
    }
  } else {
    // The text could not be read, so the content was never judged; this is a miss without
    // deletion.
    return std::nullopt;
  }
  if (record) return record;
  // Fetched again on the next request. The data file is found by the extensions the cache gives,
  // never by what the record says.
  Log::ErrorFormat("The cache record '{0}' cannot be read; the cached file is deleted.\n{1}", recordPath, problem);
  // remove_all because the entry may be a folder with content; a link is removed itself, not its
  // target.
  fs::remove_all(absolute, error);
  const std::string data = Absolute(path);
  RemoveFile(data);
  for (std::string_view extension : AssetMetadata::KnownExtensions()) RemoveFile(data + std::string(extension));
  return std::nullopt;
}

bool AssetsCache::WriteRecord(const std::string& path, const AssetMetadata& record) {
  return FileUtility::WriteTextFile(path + ".meta", Json::SerializeToString(record), TargetDirectory::PersistentDataPath);
}

std::string AssetsCache::DataPath(const std::string& path, const AssetMetadata& record) { return path + record.fileExtension; }

bool AssetsCache::IsInCache(const std::string& path) {
  const std::optional<AssetMetadata> record = ReadRecord(path);
  return record && Exists(Absolute(DataPath(path, *record)));
}

bool AssetsCache::IsCurrent(const std::string& path, std::uint32_t requiredVersion) {
  const std::optional<AssetMetadata> record = ReadRecord(path);
  if (!record || !Exists(Absolute(DataPath(path, *record)))) return false;
  // With version 3 required, a recorded 2 is stale, 3 is current, and 4 is current with a warning.
  if (record->fileVersion < requiredVersion) return false;
  if (record->fileVersion > requiredVersion) {
    Log::WarningFormat("Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.",
                       path);
  }
  return true;
}

std::string AssetsCache::TemporaryPath(std::string_view url) {
  // For "a/b/my clip.v2.mp4?x=1" the steps give "a/b/my clip.v2.mp4", "my clip.v2.mp4", "my
  // clip.v2" and, after filtering, "myclip.v2". The query must go first, since it may contain
  // slashes and dots of its own.
  std::string_view segment = url.substr(0, url.find_first_of("?#"));
  if (const std::size_t slash = segment.find_last_of("/\\"); slash != std::string_view::npos) segment = segment.substr(slash + 1);
  // A leading dot is no extension separator here: ".png" stays whole instead of becoming empty.
  if (const std::size_t dot = segment.rfind('.'); dot != std::string_view::npos && dot > 0) segment = segment.substr(0, dot);
  std::string name;
  for (char c : segment) {
    if (name.size() == kMaxNameLength) break;
    if (IsSafeNameCharacter(c)) name += c;
  }
  // Holds for an empty name and for one of dots only, such as ".."; the result is then
  // "Temp/_<hash>".
  if (name.find_first_not_of('.') == std::string::npos) name.clear();
  // The hash covers the whole URL, query included, so URLs that share a last segment still get
  // separate files unless their hashes collide.
  return std::string(kTemporaryFolder) + "/" + name + "_" + std::to_string(Fnv1a(url));
}

AssetsCache::Lookup AssetsCache::GetCachedFilePathForUrl(std::string_view url, std::uint32_t requiredVersion) {
  const std::string path = TemporaryPath(url);
  const std::optional<AssetMetadata> record = ReadRecord(path);
  if (!record) return {};
  const std::string data = DataPath(path, *record);
  if (!Exists(Absolute(data))) return {};
  // A stale copy is returned with its path, so the caller can tell it from nothing cached, where
  // the path is empty.
  if (record->fileVersion < requiredVersion) return Lookup{data, false};
  if (record->fileVersion != requiredVersion) {
    Log::WarningFormat(
        "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error in future updates.", url);
  }
  return Lookup{data, true};
}

void AssetsCache::Delete(const std::string& path, bool removeEmptyFolders) {
  const std::string absolute = Absolute(path);
  if (absolute.empty()) return;
  // The record's place tells which kind of path was given: "Temp/a" has "Temp/a.meta" beside it,
  // while for "Temp/a.png" there is normally no "Temp/a.png.meta" and the other branch applies.
  if (Exists(absolute + ".meta")) {
    // A bare save path: its data carries the recorded extension.
    if (const std::optional<AssetMetadata> record = ReadRecord(path); record && !record->fileExtension.empty())
      RemoveFile(Absolute(DataPath(path, *record)));
    // Comes after the data file is removed, because only the record knows its extension.
    RemoveFile(absolute + ".meta");
  } else {
    // A data path: its record is at the path without the extension, when the extension is
    // one the cache gives and the file carries it.
    const fs::path data(absolute);
    // Without this test, deleting "Temp/clip.v2" would take ".v2" for an extension and remove the
    // record of "Temp/clip".
    if (AssetMetadata::IsKnownExtension(data.extension().string()))
      RemoveFile((data.parent_path() / data.stem()).string() + ".meta");
  }
  RemoveFile(absolute);
  if (!removeEmptyFolders) return;
  const fs::path root = fs::path(Absolute(RootOf(path)));
  std::error_code error;
  // The length comparison ends the climb even if the two paths never compare equal.
  for (fs::path folder = fs::path(absolute).parent_path(); folder != root && folder.string().size() > root.string().size();
       folder = folder.parent_path()) {
    // The first folder that is not empty ends the climb, since those above it contain it.
    if (!fs::is_empty(folder, error) || error) break;
    if (!fs::remove(folder, error) || error) break;
  }
}

bool AssetsCache::Move(const std::string& from, const std::string& to) {
  const std::optional<AssetMetadata> record = ReadRecord(from);
  // Both data paths take the source's recorded extension: with ".png", "Temp/a" to "Temp/b" moves
  // "Temp/a.png" to "Temp/b.png". Without a record the bare paths are unused, as the check below
  // returns.
  const std::string fromData = Absolute(record ? DataPath(from, *record) : from);
  const std::string toData = Absolute(record ? DataPath(to, *record) : to);
  if (!record || !Exists(fromData) || toData.empty()) return false;
  std::error_code error;
  // The error is not examined here; if the folder is missing, the rename below fails and reports
  // it.
  fs::create_directories(fs::path(toData).parent_path(), error);
  // Renamed over what is there, so a stale file at the destination never stays.
  fs::rename(fromData, toData, error);
  if (error) {
    Log::ErrorFormat("Could not move cached file {0} to {1}.\n{2}", from, to, error.message());
    return false;
  }
  fs::rename(Absolute(from) + ".meta", Absolute(to) + ".meta", error);
  return !error;
}

std::vector<std::string> AssetsCache::List(const std::string& folder) {
  std::vector<std::string> listed;
  const std::string absolute = Absolute(folder);
  std::error_code error;
  if (absolute.empty() || !fs::is_directory(absolute, error)) return listed;
  const fs::path base = fs::path(Application::PersistentDataPath());
  // Records are gathered first and read after the walk, because ReadRecord may delete entries
  // while the iterator is still among them.
  std::vector<std::string> records;
  for (auto it = fs::recursive_directory_iterator(absolute, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->path().extension() != ".meta") continue;
    // A record that is not a regular file is removed when it is read; nothing below it is ours.
    if (!it->is_regular_file(error)) it.disable_recursion_pending();
    // Relative to the persistent data folder, not to `folder`, so the results can be passed to the
    // other methods.
    records.push_back(it->path().lexically_relative(base).string());
  }
  for (const std::string& record : records) {
    // Cuts the 5 characters of ".meta": "Temp/a.meta" becomes "Temp/a".
    const std::string path = record.substr(0, record.size() - 5);
    // The path comes from the record alone; whether the data file exists is not checked here.
    if (const std::optional<AssetMetadata> metadata = ReadRecord(path)) listed.push_back(DataPath(path, *metadata));
  }
  return listed;
}

void AssetsCache::RemoveLeftoverDownloads(const std::string& folder) {
  const std::string absolute = Absolute(folder);
  std::error_code error;
  if (absolute.empty() || !fs::is_directory(absolute, error)) return;
  const fs::path base = fs::path(Application::PersistentDataPath());
  std::vector<fs::path> leftovers;
  for (auto it = fs::recursive_directory_iterator(absolute, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(FileDownloadRequest::kTemporarySuffix) || !it->is_regular_file(error)) continue;
    // A file that a running transfer still writes must stay, so ownership is asked for by absolute
    // path.
    if (!FileDownloadRequest::IsTemporaryFileInUse(it->path().string())) leftovers.push_back(it->path());
  }
  // Deletion waits until the walk is over, so the folders do not change under the iterator.
  for (const fs::path& leftover : leftovers) {
    Log::InfoFormat("Removed an unfinished download from the cache: {0}", leftover.lexically_relative(base).string());
    fs::remove(leftover, error);
  }
}

void AssetsCache::Touch(const std::string& dataPath) {
  const std::string absolute = Absolute(dataPath);
  if (absolute.empty()) return;
  // Sets the access time to now and leaves the modification time alone. It is set explicitly
  // because a file system may be mounted so that reads do not update it.
  const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  ::utimensat(AT_FDCWD, absolute.c_str(), times, 0);
}

std::optional<std::chrono::system_clock::time_point> AssetsCache::LastAccess(const std::string& dataPath) {
  const std::string absolute = Absolute(dataPath);
  struct stat info {};
  if (absolute.empty() || ::stat(absolute.c_str(), &info) != 0) return std::nullopt;
  // Seconds and nanoseconds are added before conversion, so 10 s and 500000000 ns give 10.5 s
  // after the epoch, cut to the clock's resolution.
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(info.st_atim.tv_sec) + std::chrono::nanoseconds(info.st_atim.tv_nsec)));
}

}  // namespace framework
