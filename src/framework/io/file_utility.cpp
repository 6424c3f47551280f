/*
 * Resolves a root folder and a relative path to one full path, then reads, writes, moves or
 * deletes what is there. File and folder operations go through GetGlobalPathToFile first, and an
 * empty result from it ends them as a failure. Writes fill a temporary file beside the target and
 * rename it over the target; the async forms run those same writes on the shared worker pool and
 * pass the result to the main thread. File system errors are taken as error codes, so they come
 * back as false or nullopt rather than as exceptions.
 */
#include "src/framework/io/file_utility.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/io/temporary_file.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

namespace fs = std::filesystem;

namespace {

// Checks the path's text part by part without touching the disk. "a..b/c" passes because no whole
// part is "..", while "a/../b" is refused although it would end up inside. An empty path passes
// and resolves to the root itself.
bool StaysInside(std::string_view relativePath) {
  const fs::path path(relativePath);
  // On Windows "C:x" and "/x" are not absolute, yet both leave the root, so the root name and root
  // directory are tested separately.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const fs::path& part : path)
    if (part == "..") return false;
  return true;
}

std::string RootOf(TargetDirectory target) {
  switch (target) {
    case TargetDirectory::DataPath: return Application::DataPath();
    case TargetDirectory::PersistentDataPath: return Application::PersistentDataPath();
    case TargetDirectory::Cache: return Application::TemporaryCachePath();
    case TargetDirectory::StreamingAssets: return Application::StreamingAssetsPath();
    default: return {};
  }
}

// True means the caller must stop. Callers ask before resolving the path, so a refused write
// touches nothing on disk.
bool RefuseStreamingWrite(TargetDirectory target) {
  if (target != TargetDirectory::StreamingAssets) return false;
  Log::Error("You can't write to Streaming assets in runtime!");
  return true;
}

bool RefuseStreamingChange(TargetDirectory target) {
  if (target != TargetDirectory::StreamingAssets) return false;
  Log::Error("You can't modify Streaming Assets in runtime!");
  return true;
}

void LogWriteError(const std::string& path, int code) {
  // No permission, operation not permitted and read-only file system are reported as an access
  // problem; other errno values get the general message.
  if (code == EACCES || code == EPERM || code == EROFS) {
    Log::ErrorFormat("Unauthorized access exception while writing file {0}.\n{1}", path, std::strerror(code));
  } else {
    Log::ErrorFormat("Could not write file {0}.\n{1}", path, std::strerror(code));
  }
}

// Each write goes through its own temporary file, so writers of one file from several
// threads never mix their bytes: the file holds one whole text, the last renamed.
bool WriteBytes(const std::string& path, const char* data, std::size_t size) {
  std::error_code error;
  const fs::path target(path);
  // A failure here is not tested, because creating the temporary file in the missing folder then
  // fails and is logged.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  // The temporary file sits in the target's own folder because a rename can replace a file in one
  // step only within one file system.
  TemporaryFile temporary = TemporaryFile::CreateBeside(path, ".tmp");
  if (temporary.file == nullptr) {
    LogWriteError(path, temporary.error);
    return false;
  }
  // Cleared so that an errno left by an earlier call is not reported as the cause; if it is still
  // 0 after a failure, EIO stands in.
  errno = 0;
  bool written = std::fwrite(data, 1, size, temporary.file) == size;
  // The close comes first in the expression so that it runs even after a short write. Its result
  // counts because buffered bytes may reach the disk only now, so a full disk can show up here.
  written = std::fclose(temporary.file) == 0 && written;
  if (!written) {
    LogWriteError(path, errno == 0 ? EIO : errno);
    fs::remove(temporary.path, error);
    return false;
  }
  fs::rename(temporary.path, target, error);
  if (error) {
    // Log before the remove below, which overwrites the error.
    Log::ErrorFormat("Could not write file {0}.\n{1}", path, error.message());
    fs::remove(temporary.path, error);
    return false;
  }
  return true;
}

// Reads a whole file into a string or byte vector. An empty file gives an empty value, while
// nullopt means missing, not a regular file or unreadable.
template <typename Bytes>
std::optional<Bytes> ReadAll(const std::string& path) {
  // A folder opens like a file on some systems and reads as an endless size.
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed seek or tell yields -1, which would become a huge size in the resize below.
  if (size < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // Reaching the end early is accepted: if the file shrank from 100 to 60 bytes after it was
  // measured, the read stops at 60 and the resize below drops the unfilled 40.
  if (!in && !in.eof()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::string FileUtility::GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target) {
  // Global skips the checks below, so absolute paths and ".." parts are allowed here.
  if (target == TargetDirectory::Global) return std::string(relativePath);
  // Catches values cast from a number outside the enum, such as 9.
  if (target != TargetDirectory::DataPath && target != TargetDirectory::PersistentDataPath &&
      target != TargetDirectory::Cache && target != TargetDirectory::StreamingAssets) {
    Exceptions::Throw(ArgumentException("Unsupported target directory.", "targetDirectory"));
    return {};
  }
  if (!StaysInside(relativePath)) {
    Exceptions::Throw(ArgumentException(
        Format("Path '{0}' must be relative and stay inside its root folder ({1}).", relativePath, target), "relativePath"));
    return {};
  }
  const std::string root = RootOf(target);
  // Must stop here: CombinePath skips empty parts, so an empty root would yield the bare relative
  // path, which the system resolves against the current working directory.
  if (root.empty()) {
    Log::ErrorFormat("The {0} folder is not known yet; application paths are cached before the first scene loads.", target);
    return {};
  }
  return CombinePath({root, relativePath});
}

bool FileUtility::FileExists(std::string_view relativePath, TargetDirectory target) {
  const std::string path = GetGlobalPathToFile(relativePath, target);
  std::error_code error;
  // With an error code, a missing file or a failed lookup gives false instead of throwing. A
  // folder of that name also gives false.
  return !path.empty() && fs::is_regular_file(path, error);
}

bool FileUtility::DirectoryExists(std::string_view relativePath, TargetDirectory target) {
  const std::string path = GetGlobalPathToFile(relativePath, target);
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

std::optional<std::string> FileUtility::ReadTextFile(std::string_view relativePath, TargetDirectory target) {
  return ReadAll<std::string>(GetGlobalPathToFile(relativePath, target));
}

std::optional<std::vector<std::uint8_t>> FileUtility::ReadBinaryFile(std::string_view relativePath, TargetDirectory target) {
  return ReadAll<std::vector<std::uint8_t>>(GetGlobalPathToFile(relativePath, target));
}

bool FileUtility::WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target) {
  if (RefuseStreamingWrite(target)) return false;
  const std::string path = GetGlobalPathToFile(relativePath, target);
  if (path.empty()) return false;
  return WriteBytes(path, text.data(), text.size());
}

bool FileUtility::WriteBinaryFile(std::string_view relativePath, const std::vector<std::uint8_t>& bytes, TargetDirectory target) {
  if (RefuseStreamingWrite(target)) return false;
  const std::string path = GetGlobalPathToFile(relativePath, target);
  if (path.empty()) return false;
  return WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void FileUtility::WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target,
                                     std::function<void(bool)> callback) {
  // The job owns its path and text, since it may run after the caller has returned.
  WorkerPool::Shared().Enqueue([relativePath = std::move(relativePath), text = std::move(text), target,
                                callback = std::move(callback)]() mutable {
    const bool written = WriteTextFile(relativePath, text, target);
    // The callback also receives false when the write was refused or its path could not be
    // resolved.
    if (callback) ThreadUtility::ExecuteOnMainThread([callback = std::move(callback), written] { callback(written); });
  }, WorkerPool::AtShutdown::Finish);
}

void FileUtility::WriteBinaryFileAsync(std::string relativePath, std::vector<std::uint8_t> bytes, TargetDirectory target,
                                       std::function<void(bool)> callback) {
  WorkerPool::Shared().Enqueue([relativePath = std::move(relativePath), bytes = std::move(bytes), target,
                                callback = std::move(callback)]() mutable {
    const bool written = WriteBinaryFile(relativePath, bytes, target);
    if (callback) ThreadUtility::ExecuteOnMainThread([callback = std::move(callback), written] { callback(written); });
  }, WorkerPool::AtShutdown::Finish);
}

bool FileUtility::DeleteFile(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingChange(target)) return false;
  const std::string path = GetGlobalPathToFile(relativePath, target);
  std::error_code error;
  // The regular file test matters because remove would also delete an empty folder.
  if (path.empty() || !fs::is_regular_file(path, error)) return false;
  return fs::remove(path, error);
}

bool FileUtility::MoveFile(std::string_view oldPath, std::string_view newPath, TargetDirectory target) {
  if (RefuseStreamingChange(target)) return false;
  const std::string from = GetGlobalPathToFile(oldPath, target);
  const std::string to = GetGlobalPathToFile(newPath, target);
  std::error_code error;
  // Tested before any folder is created, so a missing source leaves no new folders behind. Since
  // exists accepts folders too, this can also move a folder.
  if (from.empty() || to.empty() || !fs::exists(from, error)) return false;
  // Rename would silently replace an existing file, so an occupied destination is turned away
  // first.
  if (fs::exists(to, error)) {
    Log::Error("Cannot move file to the occupied path.");
    return false;
  }
  const fs::path destination(to);
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), error);
  fs::rename(from, destination, error);
  if (error) {
    Log::ErrorFormat("Could not move file {0} to {1}.\n{2}", from, to, error.message());
    return false;
  }
  return true;
}

bool FileUtility::CreateDirectory(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingChange(target)) return false;
  const std::string path = GetGlobalPathToFile(relativePath, target);
  std::error_code error;
  if (path.empty()) return false;
  fs::create_directories(path, error);
  // A folder that already exists is no error, so the call can be repeated and still gives true.
  return !error;
}

bool FileUtility::DeleteDirectory(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingChange(target)) return false;
  const std::string path = GetGlobalPathToFile(relativePath, target);
  std::error_code error;
  // Needed because remove_all would also delete a plain file.
  if (path.empty() || !fs::is_directory(path, error)) return false;
  fs::remove_all(path, error);
  // False can mean that part of the contents is already gone, since removal stops at the first
  // error.
  return !error;
}

std::string FileUtility::CombinePath(std::initializer_list<std::string_view> parts) {
  std::string result;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (result.empty()) {
      result = part;
      continue;
    }
    const bool endsWithSlash = result.back() == '/' || result.back() == '\\';
    const bool startsWithSlash = part.front() == '/' || part.front() == '\\';
    // Leaves one separator at the joint: "/data/" with "/a.txt" drops one slash, "/data" with
    // "a.txt" gains one, and both give "/data/a.txt". With a slash on just one side, the parts are
    // joined as they are.
    if (endsWithSlash && startsWithSlash) {
      part.remove_prefix(1);
    } else if (!endsWithSlash && !startsWithSlash) {
      result += '/';
    }
    result += part;
  }
  return result;
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
  if (path.find("://") != std::string_view::npos) return std::string(path);
  return "file://" + std::string(path);
}

}  // namespace framework
