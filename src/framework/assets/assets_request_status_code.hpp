#pragma once

namespace framework {

// Outcomes of asset requests, with their texts.
namespace AssetsRequestStatusCode {
inline constexpr int Success = 0;
inline constexpr int UnknownError = 1;
inline constexpr int ResourceSaveFailed = 100;
inline constexpr int NoSpaceOnDisk = 101;
inline constexpr int ResourceLoadFailed = 200;
inline constexpr int BadWebRequest = 400;
inline constexpr int WebRequestCanceled = 401;
inline constexpr int AlreadyDownloading = 402;
inline constexpr int ClientClosedRequest = 499;
inline constexpr int ServerError = 500;

// The text of a code, or null for a value without one.
const char* GetMessage(int code);
// The asset status of a file downloader status.
int FromFileDownloaderStatus(int fileDownloaderStatus);
}  // namespace AssetsRequestStatusCode

}  // namespace framework
