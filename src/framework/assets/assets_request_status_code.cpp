/*
 * Gives asset request codes their texts and translates file downloader statuses into those codes.
 * Both functions are plain switches without shared state, so they can be called in any order. A
 * new asset code needs a case in the first switch to get a text, while a new downloader status
 * without a case in the second becomes UnknownError.
 */
#include "src/framework/assets/assets_request_status_code.hpp"

#include "src/framework/io/file_downloader_status_code.hpp"

namespace framework::AssetsRequestStatusCode {

const char* GetMessage(int code) {
  switch (code) {
    // The texts are string literals, so callers keep the pointer freely and must not release it.
    case Success: return "Loading the resource has loaded successfully.";
    case UnknownError: return "Unknown assets request error.";
    case ResourceSaveFailed: return "Unknown error while saving the resource on disk.";
    case NoSpaceOnDisk: return "Not enough space on disk to save the resource.";
    case ResourceLoadFailed: return "Unknown error while loading the resource to memory.";
    case BadWebRequest: return "Invalid web request. Check settings of the resource variant in the config.";
    case WebRequestCanceled: return "Web request has been cancelled.";
    case AlreadyDownloading: return "Already downloading the assets resource by another request.";
    case ClientClosedRequest: return "Client closed the request.";
    case ServerError: return "Unknown server error.";
    default: return nullptr;
  }
}

int FromFileDownloaderStatus(int status) {
  switch (status) {
    case FileDownloaderStatusCode::Success: return Success;
    case FileDownloaderStatusCode::UnknownError: return UnknownError;
    // The asset codes have no timeout value, so a timeout cannot be told from an unknown error
    // afterwards.
    case FileDownloaderStatusCode::Timeout: return UnknownError;
    case FileDownloaderStatusCode::FileSaveFailed: return ResourceSaveFailed;
    case FileDownloaderStatusCode::NoSpaceOnDisk: return NoSpaceOnDisk;
    case FileDownloaderStatusCode::FileAlreadyExist: return ResourceSaveFailed;
    case FileDownloaderStatusCode::BadWebRequest: return BadWebRequest;
    case FileDownloaderStatusCode::WebRequestCanceled: return WebRequestCanceled;
    case FileDownloaderStatusCode::ServerError: return ServerError;
    default: return UnknownError;
  }
}

}  // namespace framework::AssetsRequestStatusCode
