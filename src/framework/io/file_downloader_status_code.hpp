/*
 * Reduces the ways a download can end to plain integer codes, looks up the text of a code and
 * folds an HTTP status into one of three codes. It holds no state.
 */
#pragma once

namespace framework {

// Outcome codes of a file download, with their messages.
struct FileDownloaderStatusCode {
  // This is also the value a request's status starts with, so 0 alone does not show that a
  // download has finished.
  static constexpr int Success = 0;
  static constexpr int UnknownError = 1;
  static constexpr int Timeout = 2;
  static constexpr int FileSaveFailed = 100;
  static constexpr int NoSpaceOnDisk = 101;
  static constexpr int FileAlreadyExist = 102;
  static constexpr int BadWebRequest = 400;
  // A cancel by the caller, not HTTP's 401: a server's 401 answer becomes BadWebRequest.
  static constexpr int WebRequestCanceled = 401;
  static constexpr int ServerError = 500;

  // The message of `code`, or null for a code without one.
  [[nodiscard]] static const char* GetMessage(int code) {
    switch (code) {
      case Success: return "File has been successfully downloaded.";
      case UnknownError: return "Unknown file downloading error.";
      case Timeout: return "Request timed out.";
      case FileSaveFailed: return "Unknown error while saving file on disk.";
      case NoSpaceOnDisk: return "Not enough space on disk to save file.";
      case FileAlreadyExist:
        return "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file overwrites";
      case BadWebRequest: return "Invalid web request.";
      case WebRequestCanceled: return "Web request has been cancelled.";
      case ServerError: return "Unknown server error.";
      default: return nullptr;
    }
  }

  // 200-299 give Success, 500-599 ServerError, anything else BadWebRequest.
  [[nodiscard]] static constexpr int AnalyzeHttpStatusCode(long httpStatusCode) {
    // So 204 gives 0, 503 gives 500, and 304, 404 or 0 give 400.
    if (httpStatusCode >= 200 && httpStatusCode <= 299) return Success;
    if (httpStatusCode >= 500 && httpStatusCode <= 599) return ServerError;
    return BadWebRequest;
  }
};

}  // namespace framework
