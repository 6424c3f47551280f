/*
 * Brings a request to its end, by outcome or by cancellation. Both ways store the result, set
 * progress to 1, mark the request done and return it to Idle before OnFinished runs, so the hook
 * sees the final state.
 */
#include "src/framework/assets/asset_request.hpp"

#include "src/framework/assets/asset_file_download_request.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

void AssetRequest::Finish(bool success) {
  if (isDone_) return;
  isSuccessful_ = success;
  if (success) {
    Log::Info("Asset request has been completed.");
  } else if (error_.empty()) {
    // The generic code and text apply only when no error text was set; otherwise the caller's own
    // status code stays, so SetError belongs before Finish(false).
    statusCode_ = AssetsRequestStatusCode::UnknownError;
    error_ = "Unknown texture request error.";
    Log::Error("Asset request finished with an unknown error.");
  } else {
    Log::ErrorFormat("Asset request finished with an error: \"{0}\".", error_);
  }
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
  OnFinished();
}

void AssetRequest::CancelDownload() {
  if (state_ != AssetRequestState::Downloading || isDone_) {
    Log::Warning("Cannot cancel request which is currently not downloading file.");
    return;
  }
  if (fileDownloadRequest_) fileDownloadRequest_->CancelDownload();
  isSuccessful_ = false;
  statusCode_ = AssetsRequestStatusCode::ClientClosedRequest;
  error_ = "Client closed the request.";
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
  OnFinished();
}

}  // namespace framework
