/*
 * Sends HTTP requests with libcurl on the shared worker pool and ends their tasks on the main
 * thread. Send packs a request into an Exchange, a worker runs Perform to fill in the outcome, and
 * Complete then turns that outcome into a result or an exception. The Exchange passes from one
 * thread to the next instead of being locked. The one state the requests share is the count of
 * those in flight, raised before queuing and lowered once the completion has been handed over.
 */
#include "src/framework/io/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "src/framework/io/redirect_hop.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

// Read when a client is constructed; changing them does not affect existing clients.
std::atomic<int> HttpClient::DefaultConnectTimeoutMs{HttpClient::kConnectTimeoutMs};
std::atomic<int> HttpClient::DefaultTimeoutMs{HttpClient::kTimeoutMs};

namespace {

// Requests in flight, with a condition the player waits on.
struct InFlight {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

// Never destroyed: a worker of the shared pool, which may have been created before this (statics
// die in reverse order of creation), still counts its request out while the program exits.
InFlight& Flights() {
  static InFlight& flights = *new InFlight;
  return flights;
}

void AddFlight(int delta) {
  InFlight& flights = Flights();
  {
    // The count changes under the mutex so that a waiter cannot miss the change between testing
    // the count and going to sleep.
    std::lock_guard lock(flights.mutex);
    flights.count += delta;
  }
  flights.changed.notify_all();
}

void InitializeCurl() {
  // A function-local static is initialized once even when several workers arrive together; the
  // others wait until it is done.
  static const bool initialized = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)initialized;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal reads as many characters from b as a
  // has. The unsigned char parameters keep tolower defined for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

enum class Outcome { Answered, Failed, TimedOut, TooLarge };

// One request and, once the worker is done, its outcome. Made on the main thread, filled on a
// worker, completed on the main thread; the task source is touched on the main thread only.
struct Exchange {
  TaskSource<HttpResponse> source;
  std::string method;
  std::string url;
  std::string content;
  std::string mediaType;
  bool followRedirects = true;
  long connectTimeoutMs = HttpClient::kConnectTimeoutMs;
  long timeoutMs = HttpClient::kTimeoutMs;

  // Starts as Failed, so a path that ends early only has to set the error text.
  Outcome outcome = Outcome::Failed;
  HttpResponse response;
  std::string error;
  // Needed because libcurl reports a body stopped by the callback as a general write error, which
  // does not tell the reason.
  bool tooLarge = false;
  // Libcurl writes here during the transfer, so the buffer must outlive the handle.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Libcurl calls this for each piece of the body; returning fewer bytes than it offered aborts the
// transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& exchange = *static_cast<Exchange*>(self);
  const std::size_t bytes = size * count;
  if (exchange.response.Content.size() + bytes > HttpClient::kMaxResponseContentBytes) {
    exchange.tooLarge = true;
    return 0;
  }
  exchange.response.Content.append(data, bytes);
  return bytes;
}

// Called once per header line. "Content-Type: text/html\r\n" is stored as "Content-Type" and
// "text/html"; splitting at the first colon keeps later ones in the value. Repeated headers stay
// as separate entries.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& exchange = *static_cast<Exchange*>(self);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.rfind("HTTP/", 0) == 0) {
    exchange.response.Headers.clear();  // a new response of a redirect chain
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    exchange.response.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return bytes;
}

// Runs the transfer on the calling (worker) thread.
void Perform(Exchange& exchange) {
  InitializeCurl();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    exchange.error = "Could not create the HTTP transfer.";
    return;
  }
  curl_slist* headers = nullptr;
  // An empty Expect header stops libcurl from sending "Expect: 100-continue" and waiting for the
  // server's go-ahead before a larger POST body.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, not by the transfer library, so that every hop's address is
  // held to the address policy before it is asked.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, exchange.connectTimeoutMs);
  // Covers one whole transfer, connecting included. Each hop is a transfer of its own, so three
  // hops may take up to three times this long.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, exchange.timeoutMs);
  // Without this, libcurl may use signals for time-outs, which does not work in a process with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Refuses a body early when its announced size is too large; OnBody counts the bytes for answers
  // that announce none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxResponseContentBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange.errorBuffer);
  if (exchange.method == "POST") {
    const std::string contentType = "Content-Type: " + exchange.mediaType;
    headers = curl_slist_append(headers, contentType.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // Libcurl keeps this pointer without copying, so the content must stay unchanged until the
    // transfer ends. The explicit size below lets it contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.content.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.content.size()));
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  CURLcode result = CURLE_OK;
  long status = 0;
  std::string refused;
  for (int hop = 0;; ++hop) {
    result = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // With redirects off, a 3xx answer is itself the result.
    if (result != CURLE_OK || !exchange.followRedirects) break;
    RedirectHop next = NextRedirectHop(easy, hop, HttpClient::kMaxRedirects);
    if (next.kind == RedirectHop::Kind::None) break;
    if (next.kind == RedirectHop::Kind::Refused) {
      refused = std::move(next.error);
      break;
    }
    curl_easy_setopt(easy, CURLOPT_URL, next.url.c_str());
    // As browsers do: a 303, and a 301 or 302 after a POST, continue as a GET.
    if (status == 303 || (exchange.method == "POST" && (status == 301 || status == 302))) curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Drops the redirect's own body, so the size limit counts afresh for the next hop. OnHeader
    // clears the old headers when the new status line arrives.
    exchange.response.Content.clear();
  }
  // The handle still refers to the header list, so it is cleaned up before the list is freed.
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);

  // Tested first because a refused hop follows a transfer that succeeded; otherwise the redirect
  // would be reported as a normal answer.
  if (!refused.empty()) {
    exchange.outcome = Outcome::Failed;
    exchange.error = std::move(refused);
  } else if (exchange.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    exchange.outcome = Outcome::TooLarge;
    exchange.error = Format("The response body is larger than {0} bytes.", HttpClient::kMaxResponseContentBytes);
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    exchange.outcome = Outcome::TimedOut;
    exchange.error = Format("The request to {0} timed out.", exchange.url);
  } else if (result != CURLE_OK) {
    exchange.outcome = Outcome::Failed;
    // The buffer holds the more detailed text but may be empty, in which case the general text for
    // the code is used.
    exchange.error = exchange.errorBuffer[0] != '\0' ? exchange.errorBuffer : curl_easy_strerror(result);
  } else {
    // An HTTP error status also lands here: a 404 is an answer, and the caller must look at
    // StatusCode.
    exchange.outcome = Outcome::Answered;
    exchange.response.StatusCode = static_cast<int>(status);
  }
}

// Ends the task on the main thread.
void Complete(Exchange& exchange) {
  switch (exchange.outcome) {
    case Outcome::Answered: exchange.source.SetResult(std::move(exchange.response)); break;
    case Outcome::TimedOut: exchange.source.SetException(std::make_exception_ptr(HttpTimeoutException(exchange.error))); break;
    case Outcome::TooLarge:
      exchange.source.SetException(std::make_exception_ptr(HttpContentTooLargeException(exchange.error)));
      break;
    case Outcome::Failed: exchange.source.SetException(std::make_exception_ptr(HttpRequestException(exchange.error))); break;
  }
}

}  // namespace

// Returns the first match when a header is repeated. A missing header and one with an empty value
// both give empty text.
std::string HttpResponse::GetHeader(std::string_view name) const {
  for (const auto& [key, value] : Headers)
    if (EqualsIgnoreCase(key, name)) return value;
  return {};
}

void HttpClient::ResetDefaults() {
  DefaultConnectTimeoutMs = kConnectTimeoutMs;
  DefaultTimeoutMs = kTimeoutMs;
}

HttpClient::HttpClient(bool allowAutoRedirect)
    : AllowAutoRedirect(allowAutoRedirect), ConnectTimeoutMs(DefaultConnectTimeoutMs.load()), TimeoutMs(DefaultTimeoutMs.load()) {}

Task<HttpResponse> HttpClient::GetAsync(std::string url) const { return Send("GET", std::move(url), {}, {}); }

Task<HttpResponse> HttpClient::PostAsync(std::string url, std::string content, std::string mediaType) const {
  return Send("POST", std::move(url), std::move(content), std::move(mediaType));
}

Task<HttpResponse> HttpClient::Send(std::string method, std::string url, std::string content, std::string mediaType) const {
  // Copies the client's settings into the exchange, so later changes to the client do not affect a
  // request already sent.
  auto exchange = std::make_shared<Exchange>();
  exchange->method = std::move(method);
  exchange->url = std::move(url);
  exchange->content = std::move(content);
  exchange->mediaType = std::move(mediaType);
  exchange->followRedirects = AllowAutoRedirect;
  exchange->connectTimeoutMs = ConnectTimeoutMs;
  exchange->timeoutMs = TimeoutMs;
  Task<HttpResponse> task = exchange->source.GetTask();

  AddFlight(1);
  // The worker hands its only reference on to the main thread, so the task source is never
  // released on the worker.
  const bool queued = WorkerPool::Shared().Enqueue([job = exchange]() mutable {
    Perform(*job);
    // This moves the job away, so it must not be used afterwards.
    ThreadUtility::EnqueueOnMainThread([done = std::move(job)] { Complete(*done); });
    // Counted out only after the completion is queued, so a count of zero means that the
    // completions have been handed to the main thread, not that they have run.
    AddFlight(-1);
  });
  if (!queued) {
    exchange->error = "The worker pool is shutting down.";
    // The task fails with HttpRequestException through the same main-thread route as other
    // failures, because the outcome is still Failed.
    ThreadUtility::EnqueueOnMainThread([exchange] { Complete(*exchange); });
    AddFlight(-1);
  }
  return task;
}

int HttpClient::RequestsInFlight() {
  InFlight& flights = Flights();
  std::lock_guard lock(flights.mutex);
  return flights.count;
}

bool HttpClient::WaitForRequestsInFlight(std::chrono::milliseconds limit) {
  InFlight& flights = Flights();
  std::unique_lock lock(flights.mutex);
  // Returns at once when nothing is in flight, and gives false if requests remain when the limit
  // runs out.
  return flights.changed.wait_for(lock, limit, [&] { return flights.count == 0; });
}

}  // namespace framework
