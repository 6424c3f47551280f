#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/framework/io/http_exceptions.hpp"
#include "src/framework/json/json_http_content.hpp"
#include "src/framework/threading/task.hpp"

namespace framework {

// What a server answered: the status, the headers in the order received (names as sent) and
// the body.
struct HttpResponse {
  int StatusCode = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Content;

  [[nodiscard]] bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
  // The first header named `name` (any letter case), or empty text.
  [[nodiscard]] std::string GetHeader(std::string_view name) const;
};

// An asynchronous HTTP client on libcurl. Each request runs on the framework's shared worker
// pool; its task completes on the main thread (through `ThreadUtility`, so at the host's next
// drain of the main-thread queue), never inside the call.
//
// - http and https only, redirects followed (at most 5) unless `AllowAutoRedirect` is off;
//   every hop is held to `IsAllowedRemoteUrl` and a refused one fails the request;
// - a connect time-out and a total time-out per hop, each in milliseconds;
// - bodies above `kMaxResponseContentBytes` are refused.
//
// A task ends with the response for any status. It fails with `HttpRequestException` when no
// response arrived (refused or dropped connection, malformed URL), `HttpTimeoutException` on
// a time-out and `HttpContentTooLargeException` for an oversized body. A client may be
// destroyed while its requests run; their tasks still complete.
class HttpClient {
 public:
  static constexpr std::size_t kMaxResponseContentBytes = 4u * 1024u * 1024u;
  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kTimeoutMs = 30000;
  static constexpr int kMaxRedirects = 5;

  // The time-outs new clients start with (tests shorten them; `ResetDefaults` restores).
  static std::atomic<int> DefaultConnectTimeoutMs;
  static std::atomic<int> DefaultTimeoutMs;
  static void ResetDefaults();

  explicit HttpClient(bool allowAutoRedirect = true);

  bool AllowAutoRedirect = true;
  int ConnectTimeoutMs;
  int TimeoutMs;

  [[nodiscard]] Task<HttpResponse> GetAsync(std::string url) const;
  [[nodiscard]] Task<HttpResponse> PostAsync(std::string url, std::string content, std::string mediaType) const;
  [[nodiscard]] Task<HttpResponse> PostAsync(std::string url, const JsonHttpContent& content) const {
    return PostAsync(std::move(url), content.body, content.MediaType());
  }

  // Requests whose answer has not yet been handed to the main thread, in every client.
  [[nodiscard]] static int RequestsInFlight();
  // Blocks the calling thread until no request is in flight or `limit` has passed; true when
  // none is left. The answers then complete at the next drain of the main-thread queue.
  static bool WaitForRequestsInFlight(std::chrono::milliseconds limit);

 private:
  [[nodiscard]] Task<HttpResponse> Send(std::string method, std::string url, std::string content, std::string mediaType) const;
};

}  // namespace framework
