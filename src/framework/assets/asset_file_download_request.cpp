/*
 * Downloads one asset into the persistent data folder, writes its version record and gives the
 * file the extension that fits its content type. `StartDownload` can run once; the downloader's
 * events then lead to `OnSucceeded` or `OnFailed`, and both end with `Finish` before `Report`, so
 * a callback sees the final status. A failure on either path deletes what was saved.
 */
#include "src/framework/assets/asset_file_download_request.hpp"

#include <filesystem>
#include <system_error>

#include "src/framework/assets/assets_cache.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/io/file_download_request.hpp"
#include "src/framework/io/file_utility.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

// `downloadedFileLocation_` is initialised from the member `savePath_`, so it must stay declared
// after it. It changes once the file has been renamed.
AssetFileDownloadRequest::AssetFileDownloadRequest(std::string url, std::string relativeSavePath, std::uint32_t version,
                                                   int timeoutMs)
    : url_(std::move(url)), savePath_(std::move(relativeSavePath)), version_(version), downloadedFileLocation_(savePath_) {
  download_ = FileDownloadRequest::Create(url_, savePath_, TargetDirectory::PersistentDataPath, timeoutMs);
  download_->DispatchEventsInMainThread = true;
  download_->OverwriteIfExists = true;
}

// An error set by this request wins; otherwise the downloader's text is passed on.
std::string AssetFileDownloadRequest::Error() const { return error_.empty() && download_ ? download_->Error() : error_; }

std::string AssetFileDownloadRequest::DestinationPath() const { return AssetsCache::Absolute(downloadedFileLocation_); }

// The object must be owned by a `shared_ptr`: without one the weak reference is empty and the
// handlers below would do nothing.
void AssetFileDownloadRequest::StartDownload(AssetProgressCallback progressChangedTo, AssetFileCallback succeeded,
                                             AssetFileCallback failed) {
  // Also true after `FinishWithoutDownload`, so a request settled that way cannot be started.
  if (isDone_) {
    Log::Error("The download process has already been finalized.");
    return;
  }
  if (started_) {
    Log::Error("The download process has already been started");
    return;
  }
  started_ = true;
  succeeded_ = std::move(succeeded);
  failed_ = std::move(failed);
  // The events hold the request only weakly: a request abandoned by everyone is dropped.
  std::weak_ptr<AssetFileDownloadRequest> weak = weak_from_this();
  if (progressChangedTo)
    subscriptions_.push_back(download_->DownloadProgressChangedTo.Subscribe(
        [weak, progress = std::move(progressChangedTo)](float value) {
          // Progress does not touch the request, so checking that it still exists is enough; the
          // end handlers lock it to keep it alive while they run.
          if (!weak.expired()) progress(value);
        }));
  subscriptions_.push_back(download_->Succeded.Subscribe([weak] {
    if (auto self = weak.lock()) self->OnSucceeded();
  }));
  subscriptions_.push_back(download_->Failed.Subscribe([weak] {
    if (auto self = weak.lock()) self->OnFailed();
  }));
  // Comes after the subscriptions, so an event raised during the start is not missed.
  download_->StartDownload();
}

// Passes the wish on to the downloader and does not mark the request as done itself.
void AssetFileDownloadRequest::CancelDownload() {
  if (download_) download_->CancelDownload();
}

void AssetFileDownloadRequest::OnSucceeded() {
  if (isDone_) return;
  const std::string contentType = download_->ContentType();
  AssetMetadata record{version_, contentType, AssetMetadata::ExtensionForContentType(contentType)};
  const bool dataExists = FileUtility::FileExists(savePath_, TargetDirectory::PersistentDataPath);
  if (!dataExists) Log::ErrorFormat("Meta file cannot be created for non existing file: \"{0}\".", DestinationPath());
  // The record is written under the path without extension, before the rename. A missing file
  // skips the write, so no record is created for absent data.
  if (!dataExists || !AssetsCache::WriteRecord(savePath_, record)) {
    Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.", url_, version_);
    error_ = "Meta file could not be created.";
    AssetsCache::Delete(savePath_, true);
    Finish(false);
    Report(false);
    return;
  }
  // The extension is appended as it is: "a" with ".png" becomes "a.png". With an empty one the
  // file keeps its path.
  if (!record.fileExtension.empty()) {
    // Renamed over an older copy, so a new version replaces the old content.
    const std::string target = savePath_ + record.fileExtension;
    std::error_code error;
    std::filesystem::rename(AssetsCache::Absolute(savePath_), AssetsCache::Absolute(target), error);
    if (error) {
      Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.", url_,
                       version_);
      error_ = error.message();
      AssetsCache::Delete(savePath_, true);
      Finish(false);
      Report(false);
      return;
    }
    downloadedFileLocation_ = target;
  }
  Finish(true);
  Report(true);
}

// `error_` stays empty here, so `Error` returns the downloader's message.
void AssetFileDownloadRequest::OnFailed() {
  if (isDone_) return;
  AssetsCache::Delete(savePath_, true);
  Finish(false);
  Report(false);
}

void AssetFileDownloadRequest::Report(bool success) {
  // Taken out first: the callbacks may hold whoever holds this request.
  AssetFileCallback succeeded = std::move(succeeded_);
  AssetFileCallback failed = std::move(failed_);
  // Both are cleared, the unused one too, so whatever they captured is released when this call
  // ends. A moved-from callback is not guaranteed to be empty.
  succeeded_ = nullptr;
  failed_ = nullptr;
  const AssetFileCallback& callback = success ? succeeded : failed;
  if (callback) callback(shared_from_this());
}

void AssetFileDownloadRequest::Finish(bool success) {
  isDone_ = true;
  isSuccessful_ = success;
  statusCode_ = success ? AssetsRequestStatusCode::Success : AssetsRequestStatusCode::FromFileDownloaderStatus(download_->StatusCode());
  // The transfer itself may have succeeded while the record or the rename failed. The downloader's
  // status would then read as success, so it is replaced.
  if (!success && statusCode_ == AssetsRequestStatusCode::Success) statusCode_ = AssetsRequestStatusCode::UnknownError;
  // Drops the handlers, and the captured progress callback with them.
  subscriptions_.clear();
}

// Settles the request with a result found elsewhere. It calls no callback, so the caller has to
// pass the outcome on.
void AssetFileDownloadRequest::FinishWithoutDownload(bool success, int statusCode, std::string error) {
  isDone_ = true;
  isSuccessful_ = success;
  statusCode_ = statusCode;
  error_ = std::move(error);
}

}  // namespace framework
