#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"

namespace framework {

class IAssetFileDownloadRequest;

enum class AssetRequestState { Idle = 0, Downloading = 1, Loading = 2 };

// A request that downloads a resource when needed and loads it into memory.
class IAssetRequest {
 public:
  virtual ~IAssetRequest() = default;
  [[nodiscard]] virtual AssetRequestState State() const = 0;
  [[nodiscard]] virtual bool IsDone() const = 0;
  [[nodiscard]] virtual bool IsSuccessful() const = 0;
  [[nodiscard]] virtual const std::string& Error() const = 0;
  virtual void SetError(std::string error) = 0;
  [[nodiscard]] virtual int StatusCode() const = 0;
  virtual void SetStatusCode(int code) = 0;
  [[nodiscard]] virtual float Progress() const = 0;
  virtual void CancelDownload() = 0;
};

// The common state of texture and bundle requests. `Finish` and `CancelDownload` end the
// request once: `IsDone` stays set, and later outcomes (a download that ends after a cancel)
// change nothing.
class AssetRequest : public IAssetRequest {
 public:
  [[nodiscard]] AssetRequestState State() const override { return state_; }
  void SetState(AssetRequestState state) { state_ = state; }
  [[nodiscard]] bool IsDone() const override { return isDone_; }
  [[nodiscard]] bool IsSuccessful() const override { return isSuccessful_; }
  [[nodiscard]] const std::string& Error() const override { return error_; }
  void SetError(std::string error) override { error_ = std::move(error); }
  [[nodiscard]] int StatusCode() const override { return statusCode_; }
  void SetStatusCode(int code) override { statusCode_ = code; }
  [[nodiscard]] float Progress() const override { return progress_; }
  virtual void SetProgress(float progress) { progress_ = progress; }

  // The file download in progress, or null.
  [[nodiscard]] const std::shared_ptr<IAssetFileDownloadRequest>& FileDownloadRequest() const { return fileDownloadRequest_; }
  void SetFileDownloadRequest(std::shared_ptr<IAssetFileDownloadRequest> request) { fileDownloadRequest_ = std::move(request); }

  virtual void Finish(bool success);
  void CancelDownload() override;

 protected:
  // Raised by the subclasses once per finish or cancel.
  virtual void OnFinished() {}

 private:
  AssetRequestState state_ = AssetRequestState::Idle;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  std::string error_;
  int statusCode_ = 0;
  float progress_ = 0.0f;
  std::shared_ptr<IAssetFileDownloadRequest> fileDownloadRequest_;
};

}  // namespace framework
