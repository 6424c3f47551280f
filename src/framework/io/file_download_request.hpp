#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "src/framework/io/file_downloader_status_code.hpp"
#include "src/framework/io/file_utility.hpp"

namespace framework {

// The HTTP download client of a request: its time-out in milliseconds, used both for
// connecting and as the longest time a transfer may go without progress.
struct CoreWebClient {
  int timeout = 60000;
};

// One file download: `fileUrl` (http or https only, redirects followed, at most 5, each hop
// held to `IsAllowedRemoteUrl`: a refused hop fails with `BadWebRequest`) to an absolute
// `destinationPath`. The transfer runs on the framework's worker pool; the file is written
// under a temporary name and moved into place only when the whole body has arrived with a 2xx
// status, so a failed download never leaves a partial or error-page file behind.
//
// Events: `DownloadProgressChanged` then `DownloadProgressChangedTo(progress)` as the
// percentage changes; at the end `Succeded` or `Failed`, then `Executed`. They are raised on
// the worker thread, or on the main thread (through `ThreadUtility`) when
// `DispatchEventsInMainThread` is set. Subscribe before `StartDownload`.
//
// The state accessors may be read from any thread while the transfer runs.
class FileDownloadRequest : public std::enable_shared_from_this<FileDownloadRequest> {
 public:
  // The initial `DispatchEventsInMainThread` of new requests.
  static std::atomic<bool> DispatchEventsToMainThreadByDefault;
  // Bodies larger than this are refused.
  static constexpr long long kMaxDownloadBytes = 512ll * 1024 * 1024;
  static constexpr int kMaxRedirects = 5;
  // The ending of the temporary file a body is received into, beside the destination.
  static constexpr const char* kTemporarySuffix = ".download";

  // True while a transfer of this process writes into the temporary file at `absolutePath`; a
  // file with the ending that no transfer owns was left by a process that ended mid-download.
  [[nodiscard]] static bool IsTemporaryFileInUse(const std::string& absolutePath);

  static std::shared_ptr<FileDownloadRequest> Create(std::string fileUrl, std::string destinationPath, int timeoutMs = 60000);
  static std::shared_ptr<FileDownloadRequest> Create(std::string fileUrl, std::string_view relativePath, TargetDirectory target,
                                                     int timeoutMs = 60000);

  [[nodiscard]] const std::string& FileUrl() const { return fileUrl_; }
  [[nodiscard]] const std::string& DestinationPath() const { return destinationPath_; }
  [[nodiscard]] CoreWebClient& Request() { return request_; }

  // Fails at once with `FileAlreadyExist` when the destination exists and overwriting is off;
  // otherwise creates the destination's folder and queues the transfer.
  void StartDownload();
  // Cancels the transfer; it then fails with `WebRequestCanceled`.
  void CancelDownload();

  [[nodiscard]] float DownloadProgress() const { return progress_.load(); }
  [[nodiscard]] bool Completed() const { return completed_.load(); }
  [[nodiscard]] int StatusCode() const { return statusCode_.load(); }
  [[nodiscard]] std::string Error() const;
  // The response's Content-Type header (empty until the response arrives).
  [[nodiscard]] std::string ContentType() const;
  // The response's HTTP status (0 until a response arrives).
  [[nodiscard]] long HttpStatus() const { return httpStatus_.load(); }

  bool OverwriteIfExists = false;
  bool DispatchEventsInMainThread = false;

  engine::Event<float> DownloadProgressChangedTo{"FileDownloadRequest.DownloadProgressChangedTo"};
  engine::Event<> DownloadProgressChanged{"FileDownloadRequest.DownloadProgressChanged"};
  engine::Event<> Succeded{"FileDownloadRequest.Succeded"};
  engine::Event<> Failed{"FileDownloadRequest.Failed"};
  engine::Event<> Executed{"FileDownloadRequest.Executed"};

  // Made only through `Create`, so a request is always shared with its transfer.
  struct CreationToken {
   private:
    friend class FileDownloadRequest;
    CreationToken() = default;
  };
  FileDownloadRequest(CreationToken, std::string fileUrl, std::string destinationPath, int timeoutMs);

 private:
  friend class FileDownloadProcessor;

  // Records the failure (a code of 0 becomes 1) and raises `Failed` then `Executed`.
  void FailRequest(std::string message, int code);
  void Succeed();
  void ReportProgress(int percent);
  void SetResponse(long httpStatus, std::string contentType);
  void Dispatch(void (FileDownloadRequest::*raise)());
  void RaiseProgress();
  void RaiseSucceeded();
  void RaiseFailed();

  std::string fileUrl_;
  std::string destinationPath_;
  CoreWebClient request_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> completed_{false};
  std::atomic<int> statusCode_{FileDownloaderStatusCode::Success};
  std::atomic<long> httpStatus_{0};
  std::atomic<bool> cancelRequested_{false};
  std::atomic<bool> started_{false};
  mutable std::mutex textMutex_;
  std::string error_;
  std::string contentType_;
};

}  // namespace framework
