#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.hpp"

namespace framework {

class FileDownloadRequest;

// One file download into the asset cache.
class IAssetFileDownloadRequest {
 public:
  virtual ~IAssetFileDownloadRequest() = default;
  [[nodiscard]] virtual bool IsDone() const = 0;
  [[nodiscard]] virtual bool IsSuccessful() const = 0;
  [[nodiscard]] virtual int StatusCode() const = 0;
  virtual void SetStatusCode(int code) = 0;
  [[nodiscard]] virtual std::string Error() const = 0;
  // The absolute path of the cached file (extension included once it is known).
  [[nodiscard]] virtual std::string DestinationPath() const = 0;
  // The relative path of the downloaded file under the persistent data folder.
  [[nodiscard]] virtual std::string DownloadedFileLocation() const = 0;
  [[nodiscard]] virtual std::string FileUrl() const = 0;
  virtual void CancelDownload() = 0;
};

using AssetProgressCallback = std::function<void(float)>;
using AssetFileCallback = std::function<void(const std::shared_ptr<IAssetFileDownloadRequest>&)>;

// A download of `url` to a relative save path under the persistent data folder, recorded
// with `version`. On success the record (<save path>.meta) is written with the response's
// content type and the extension it gives, and the data file is renamed to <save path> plus
// that extension (over an older copy). On failure the save path and its record are deleted.
// Callbacks and state changes happen on the main thread.
class AssetFileDownloadRequest final : public IAssetFileDownloadRequest,
                                       public std::enable_shared_from_this<AssetFileDownloadRequest> {
 public:
  AssetFileDownloadRequest(std::string url, std::string relativeSavePath, std::uint32_t version, int timeoutMs);

  [[nodiscard]] bool IsDone() const override { return isDone_; }
  [[nodiscard]] bool IsSuccessful() const override { return isSuccessful_; }
  [[nodiscard]] int StatusCode() const override { return statusCode_; }
  void SetStatusCode(int code) override { statusCode_ = code; }
  [[nodiscard]] std::string Error() const override;
  [[nodiscard]] std::string DestinationPath() const override;
  [[nodiscard]] std::string DownloadedFileLocation() const override { return downloadedFileLocation_; }
  [[nodiscard]] std::string FileUrl() const override { return url_; }
  void CancelDownload() override;

  void StartDownload(AssetProgressCallback progressChangedTo, AssetFileCallback succeeded, AssetFileCallback failed);
  void StartDownload() { StartDownload({}, {}, {}); }

  // Ends a request that never started (a cache hit, or a refusal).
  void FinishWithoutDownload(bool success, int statusCode, std::string error = {});

 private:
  void OnSucceeded();
  void OnFailed();
  void Finish(bool success);
  // Calls the success or failure callback once, then forgets both.
  void Report(bool success);

  std::string url_;
  std::string savePath_;
  std::uint32_t version_;
  std::shared_ptr<FileDownloadRequest> download_;
  std::string downloadedFileLocation_;
  std::string error_;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  bool started_ = false;
  int statusCode_ = 0;
  AssetFileCallback succeeded_;
  AssetFileCallback failed_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace framework
