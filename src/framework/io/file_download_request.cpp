#include "src/framework/io/file_download_request.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "src/framework/io/redirect_hop.hpp"
#include "src/framework/io/temporary_file.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

namespace fs = std::filesystem;

std::atomic<bool> FileDownloadRequest::DispatchEventsToMainThreadByDefault{false};

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// The least a transfer must receive in each time-out period; a trickle below it is stalled.
constexpr long long kLowSpeedBytes = 1024;

// The temporary files the running transfers write into. A file is created and registered under
// the lock, so whoever checks a file it has found sees it registered.
struct LiveTemporaries {
  std::mutex mutex;
  std::set<std::string> paths;
};

// Never destroyed: a transfer on a worker of the shared pool may still be finishing while the
// program exits, and the pool may have been created before this (statics die in reverse order
// of creation), so the list must outlive every static destructor.
LiveTemporaries& Temporaries() {
  static LiveTemporaries& temporaries = *new LiveTemporaries;
  return temporaries;
}

void InitializeCurl() {
  static const bool initialized = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)initialized;
}

}  // namespace

// Runs one request's transfer on a worker thread.
//
// - The body is written to a temporary file of its own beside the destination
//   ("<destination>.<random>.download") and renamed over the destination after a complete 2xx
//   response, so two requests for one destination never share a file; the last move wins.
// - The transfer is polled every 50 ms: a cancel request, or the worker pool shutting down,
//   aborts it. A transfer that has made no progress for longer than the time-out, or that
//   received fewer than `kLowSpeedBytes` in a whole time-out, fails with `Timeout`.
// - Disk-full write errors (ENOSPC, EDQUOT) give `NoSpaceOnDisk`, other write errors
//   `FileSaveFailed`, a non-2xx status the mapped HTTP code, other transport errors the mapped
//   code of the status received (`UnknownError` after a 2xx status).
class FileDownloadProcessor {
 public:
  explicit FileDownloadProcessor(FileDownloadRequest& request) : request_(request) {}

  void Run() {
    if (CancelRequested()) {
      request_.FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
      return;
    }
    TemporaryFile temporary;
    {
      std::lock_guard lock(Temporaries().mutex);
      temporary = TemporaryFile::CreateBeside(request_.destinationPath_, FileDownloadRequest::kTemporarySuffix);
      if (temporary.file != nullptr) Temporaries().paths.insert(temporary.path);
    }
    if (temporary.file == nullptr) {
      FailWrite(temporary.error);
      return;
    }
    file_ = temporary.file;
    temporaryPath_ = temporary.path;
    const Outcome outcome = Transfer();
    std::fclose(file_);
    file_ = nullptr;
    if (outcome != Outcome::Done) Discard();
    if (outcome == Outcome::Done) Finish();
    {
      std::lock_guard lock(Temporaries().mutex);
      Temporaries().paths.erase(temporaryPath_);
    }
    switch (outcome) {
      case Outcome::Done: break;
      case Outcome::Cancelled:
        request_.FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
        break;
      case Outcome::TimedOut:
        request_.FailRequest(FileDownloaderStatusCode::GetMessage(FileDownloaderStatusCode::Timeout),
                             FileDownloaderStatusCode::Timeout);
        break;
      case Outcome::Failed: break;  // already reported
    }
  }

 private:
  enum class Outcome { Done, Cancelled, TimedOut, Failed };

  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto& processor = *static_cast<FileDownloadProcessor*>(self);
    const std::size_t bytes = size * count;
    processor.received_ += static_cast<long long>(bytes);
    processor.lastProgress_ = std::chrono::steady_clock::now();
    if (processor.received_ > FileDownloadRequest::kMaxDownloadBytes) {
      processor.tooLarge_ = true;
      return 0;
    }
    if (std::fwrite(data, 1, bytes, processor.file_) != bytes) {
      processor.writeErrno_ = errno == 0 ? EIO : errno;
      return 0;
    }
    return bytes;
  }

  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& processor = *static_cast<FileDownloadProcessor*>(self);
    if (total > 0) {
      const int percent = static_cast<int>(now * 100 / total);
      if (percent != processor.lastPercent_) {
        processor.lastPercent_ = percent;
        processor.request_.ReportProgress(percent);
      }
    }
    return processor.CancelRequested() ? 1 : 0;
  }

  [[nodiscard]] bool CancelRequested() const { return request_.cancelRequested_ || WorkerPool::CurrentPoolStopping(); }

  Outcome Transfer() {
    InitializeCurl();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    const long timeoutMs = request_.request_.timeout > 0 ? request_.request_.timeout : 60000;
    curl_easy_setopt(easy, CURLOPT_URL, request_.fileUrl_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by the transfer library, so that every hop's address is
    // held to the address policy before it is asked.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FileDownloadRequest::kMaxDownloadBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FileDownloadProcessor::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &FileDownloadProcessor::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);

    lastProgress_ = std::chrono::steady_clock::now();
    windowStart_ = lastProgress_;
    windowStartBytes_ = 0;
    Outcome outcome = Outcome::Done;
    for (int hop = 0;; ++hop) {
      curl_multi_add_handle(multi, easy);
      outcome = Poll(multi, std::chrono::milliseconds(timeoutMs));
      const CURLcode result = outcome == Outcome::Done ? ReadResult(multi, easy) : CURLE_OK;
      curl_multi_remove_handle(multi, easy);
      if (outcome != Outcome::Done) break;
      const std::optional<std::string> next = RedirectOf(easy, result, hop);
      if (!next) {
        outcome = Conclude(result, easy);
        break;
      }
      if (next->empty()) {
        outcome = Outcome::Failed;  // refused, already reported
        break;
      }
      if (!RestartFile()) {
        outcome = Outcome::Failed;
        break;
      }
      curl_easy_setopt(easy, CURLOPT_URL, next->c_str());
    }
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    return outcome;
  }

  // Runs one hop's transfer until it stops on its own (`Done`), is cancelled or stalls.
  Outcome Poll(CURLM* multi, std::chrono::milliseconds timeout) {
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0) break;
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(kPollInterval.count()), nullptr);
      if (CancelRequested()) return Outcome::Cancelled;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastProgress_ > timeout) return Outcome::TimedOut;
      if (now - windowStart_ >= timeout) {
        if (received_ - windowStartBytes_ < kLowSpeedBytes) return Outcome::TimedOut;
        windowStart_ = now;
        windowStartBytes_ = received_;
      }
    }
    return Outcome::Done;
  }

  static CURLcode ReadResult(CURLM* multi, CURL* easy) {
    CURLcode result = CURLE_OK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    }
    return result;
  }

  // The next hop of a redirect answer: none when the answer is not one to follow, the empty
  // text when the hop is refused (the request fails with the reason).
  std::optional<std::string> RedirectOf(CURL* easy, CURLcode result, int hop) {
    if (result != CURLE_OK || CancelRequested()) return std::nullopt;
    RedirectHop next = NextRedirectHop(easy, hop, FileDownloadRequest::kMaxRedirects);
    switch (next.kind) {
      case RedirectHop::Kind::None: return std::nullopt;
      case RedirectHop::Kind::Refused:
        request_.FailRequest(next.error, FileDownloaderStatusCode::BadWebRequest);
        return std::string();
      case RedirectHop::Kind::Follow: break;
    }
    return std::move(next.url);
  }

  // Empties the temporary file of a redirect answer's body before the next hop.
  bool RestartFile() {
    if (std::fflush(file_) != 0 || ::ftruncate(::fileno(file_), 0) != 0) {
      FailWrite(errno == 0 ? EIO : errno);
      return false;
    }
    std::rewind(file_);
    received_ = 0;
    windowStartBytes_ = 0;
    lastPercent_ = -1;
    return true;
  }

  // Reads the transfer's result once it has stopped on its own.
  Outcome Conclude(CURLcode result, CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* contentType = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
    request_.SetResponse(status, contentType ? contentType : "");

    if (CancelRequested() || result == CURLE_ABORTED_BY_CALLBACK) return Outcome::Cancelled;
    if (writeErrno_ != 0) {
      FailWrite(writeErrno_);
      return Outcome::Failed;
    }
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
      request_.FailRequest(Format("Unhandled exception during file download.\nThe file is larger than {0} bytes. ",
                                  FileDownloadRequest::kMaxDownloadBytes),
                           FileDownloaderStatusCode::FileSaveFailed);
      return Outcome::Failed;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) return Outcome::TimedOut;
    if (result != CURLE_OK) {
      const std::string text = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
      int code = FileDownloaderStatusCode::AnalyzeHttpStatusCode(status);
      if (code == FileDownloaderStatusCode::Success) code = FileDownloaderStatusCode::UnknownError;
      request_.FailRequest(text, code);
      return Outcome::Failed;
    }
    if (status < 200 || status > 299) {
      request_.FailRequest(Format("The remote server returned an error: ({0}).", status),
                           FileDownloaderStatusCode::AnalyzeHttpStatusCode(status));
      return Outcome::Failed;
    }
    return Outcome::Done;
  }

  void Finish() {
    std::error_code error;
    fs::rename(temporaryPath_, request_.destinationPath_, error);
    if (error) {
      Discard();
      request_.FailRequest(Format("Unhandled IO exception during file download.\n{0} ", error.message()),
                           FileDownloaderStatusCode::FileSaveFailed);
      return;
    }
    request_.Succeed();
  }

  void FailWrite(int code) {
    if (code == ENOSPC || code == EDQUOT) {
      request_.FailRequest("There is no space on the disk to download the file", FileDownloaderStatusCode::NoSpaceOnDisk);
    } else {
      request_.FailRequest(Format("Unhandled IO exception during file download.\n{0} ", std::strerror(code)),
                           FileDownloaderStatusCode::FileSaveFailed);
    }
  }

  void Discard() {
    std::error_code error;
    if (!temporaryPath_.empty()) fs::remove(temporaryPath_, error);
  }

  FileDownloadRequest& request_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  long long received_ = 0;
  long long windowStartBytes_ = 0;
  std::chrono::steady_clock::time_point windowStart_;
  int lastPercent_ = -1;
  int writeErrno_ = 0;
  bool tooLarge_ = false;
  std::chrono::steady_clock::time_point lastProgress_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

bool FileDownloadRequest::IsTemporaryFileInUse(const std::string& absolutePath) {
  std::lock_guard lock(Temporaries().mutex);
  return Temporaries().paths.contains(absolutePath);
}

FileDownloadRequest::FileDownloadRequest(CreationToken, std::string fileUrl, std::string destinationPath, int timeoutMs)
    : DispatchEventsInMainThread(DispatchEventsToMainThreadByDefault.load()),
      fileUrl_(std::move(fileUrl)),
      destinationPath_(std::move(destinationPath)) {
  request_.timeout = timeoutMs;
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(std::string fileUrl, std::string destinationPath, int timeoutMs) {
  return std::make_shared<FileDownloadRequest>(CreationToken{}, std::move(fileUrl), std::move(destinationPath), timeoutMs);
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(std::string fileUrl, std::string_view relativePath,
                                                                 TargetDirectory target, int timeoutMs) {
  return Create(std::move(fileUrl), FileUtility::GetGlobalPathToFile(relativePath, target), timeoutMs);
}

std::string FileDownloadRequest::Error() const {
  std::lock_guard lock(textMutex_);
  return error_;
}

std::string FileDownloadRequest::ContentType() const {
  std::lock_guard lock(textMutex_);
  return contentType_;
}

void FileDownloadRequest::StartDownload() {
  if (started_.exchange(true)) {
    Log::WarningFormat("Download of {0} has already been started.", fileUrl_);
    return;
  }
  if (destinationPath_.empty()) {
    FailRequest("Invalid destination path.", FileDownloaderStatusCode::BadWebRequest);
    return;
  }
  std::error_code error;
  if (fs::exists(destinationPath_, error) && !OverwriteIfExists) {
    FailRequest(Format("Destination target file ({0}) exists. Set OverwriteIfExists to true, if you want to enable file overwrites.",
                       destinationPath_),
                FileDownloaderStatusCode::FileAlreadyExist);
    return;
  }
  const fs::path destination(destinationPath_);
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), error);
  auto self = shared_from_this();
  if (!WorkerPool::Shared().Enqueue([self] { FileDownloadProcessor(*self).Run(); })) {
    FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
  }
}

void FileDownloadRequest::CancelDownload() { cancelRequested_ = true; }

void FileDownloadRequest::SetResponse(long httpStatus, std::string contentType) {
  httpStatus_ = httpStatus;
  std::lock_guard lock(textMutex_);
  contentType_ = std::move(contentType);
}

void FileDownloadRequest::Dispatch(void (FileDownloadRequest::*raise)()) {
  if (DispatchEventsInMainThread) {
    auto self = shared_from_this();
    ThreadUtility::ExecuteOnMainThread([self, raise] { ((*self).*raise)(); });
  } else {
    (this->*raise)();
  }
}

void FileDownloadRequest::ReportProgress(int percent) {
  progress_ = static_cast<float>(percent) / 100.0f;
  Dispatch(&FileDownloadRequest::RaiseProgress);
}

void FileDownloadRequest::RaiseProgress() {
  DownloadProgressChanged.Raise();
  DownloadProgressChangedTo.Raise(progress_.load());
}

void FileDownloadRequest::Succeed() {
  completed_ = true;
  Dispatch(&FileDownloadRequest::RaiseSucceeded);
}

void FileDownloadRequest::RaiseSucceeded() {
  Succeded.Raise();
  Executed.Raise();
}

void FileDownloadRequest::FailRequest(std::string message, int code) {
  {
    std::lock_guard lock(textMutex_);
    error_ = std::move(message);
  }
  statusCode_ = code == 0 ? FileDownloaderStatusCode::UnknownError : code;
  completed_ = true;
  Dispatch(&FileDownloadRequest::RaiseFailed);
}

void FileDownloadRequest::RaiseFailed() {
  Failed.Raise();
  Executed.Raise();
}

}  // namespace framework
