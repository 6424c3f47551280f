/*
 * Runs HttpClient against a loopback server inside the test process and checks the answers,
 * redirects and errors it reports, then tests status naming and URI parsing on their own. A
 * finished request does not complete its task by itself: the task completes when the main thread
 * drains its callback queue. The tests therefore start a request, pump that queue until the task
 * is done, and then read the result or catch the error it rethrows. The fixture gives each test
 * its own server and resets the client's static defaults afterwards.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "src/framework/io/http_client.hpp"
#include "src/framework/io/http_status_code.hpp"
#include "src/framework/io/uri.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// A loopback server with the routes the client tests need.
class EchoServer {
 public:
  EchoServer() {
    // The response's own Content-Type is fixed to application/json, so the type the client sent is
    // echoed in a separate header where a test can check it.
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("X-Sent-Type", request.get_header_value("Content-Type"));
      response.set_content(request.body, "application/json");
    });
    server_.Get("/file", [](const httplib::Request&, httplib::Response& response) { response.set_content("hello", "text/plain"); });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/file"); });
    server_.Get("/away", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("http://example.com/file");
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    server_.Post("/posted", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/file"); });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    // One byte over the limit is the smallest body that has to be refused.
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(HttpClient::kMaxResponseContentBytes + 1, 'x'), "text/plain");
    });
    // Holds the answer for up to 5 s, far past the 300 ms timeout used by the stall case. The
    // predicate lets the destructor end the wait early, so shutdown does not have to sit out the
    // rest.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      stopped_.wait_for(lock, 5s, [this] { return stopping_; });
      response.set_content("late", "text/plain");
    });
    // Announces 100 bytes, delivers 3 and returns false, which makes httplib abandon the body. The
    // client sees the connection end before the promised length.
    server_.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        return false;
      });
    });
    // The system picks a free port, and binding happens before the thread starts, so port_ is
    // final by the time Url() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), hence the thread. The constructor then waits for
    // the server to be running, so a test never sends a request too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~EchoServer() {
    {
      // Setting the flag under the mutex means a stalled handler cannot check it, miss the
      // notification and then go to sleep.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    // The join has to follow stop(), because the thread's function returns only once the server
    // has stopped. Both happen before the mutex and condition variable used by the handlers are
    // destroyed.
    server_.stop();
    thread_.join();
  }
  [[nodiscard]] std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

// Drains the main-thread queue until `task` completes (a wall-clock limit keeps a broken
// client from hanging the suite).
template <typename T>
void Pump(const Task<T>& task) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
    // Waits in slices of at most 50 ms so the deadline is checked again regularly; the drain on
    // the next line is what actually completes the task.
    HttpClient::WaitForRequestsInFlight(50ms);
    ThreadUtility::InvokeAwaitingCallbacks();
  }
  // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to be
  // void.
  ASSERT_TRUE(task.IsCompleted());
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The thread that runs the test also drains the queue, so it is registered as the main thread.
    // Callbacks left over from an earlier test are then run before this one starts.
    ThreadUtility::SetMainThreadId();
    ThreadUtility::InvokeAwaitingCallbacks();
  }
  // DefaultTimeoutMs is static, so the 300 ms set by one test would otherwise carry over into the
  // next.
  void TearDown() override { HttpClient::ResetDefaults(); }
  EchoServer server_;
};

TEST_F(HttpClientTest, PostsJsonAndCompletesOnTheMainThreadLater) {
  HttpClient client;
  Task<HttpResponse> task = client.PostAsync(server_.Url("/echo"), R"({"a":1})", "application/json");
  // Waits for the network part without draining the queue. A task found complete here would have
  // been completed outside the main thread's queue.
  HttpClient::WaitForRequestsInFlight(5s);
  EXPECT_FALSE(task.IsCompleted()) << "the answer waits for the main thread's queue";
  Pump(task);
  const HttpResponse& response = task.Result();
  EXPECT_EQ(response.StatusCode, 200);
  EXPECT_EQ(response.Content, R"({"a":1})");
  // The server sent X-Sent-Type, so this lookup also shows that header names match regardless of
  // case.
  EXPECT_EQ(response.GetHeader("x-sent-type"), "application/json");
  EXPECT_EQ(response.GetHeader("Content-Type"), "application/json");
  EXPECT_EQ(HttpClient::RequestsInFlight(), 0);
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyWhenAllowed) {
  HttpClient following;
  Task<HttpResponse> followed = following.GetAsync(server_.Url("/redirect"));
  // With false the 302 itself is the answer, and its Location stays as the server wrote it,
  // relative and unresolved.
  HttpClient stopping(false);
  Task<HttpResponse> stopped = stopping.GetAsync(server_.Url("/redirect"));
  Pump(followed);
  Pump(stopped);
  EXPECT_EQ(followed.Result().StatusCode, 200);
  EXPECT_EQ(followed.Result().Content, "hello");
  EXPECT_EQ(stopped.Result().StatusCode, 302);
  EXPECT_EQ(stopped.Result().GetHeader("Location"), "/file");
}

// Each hop is held to the address policy before it is asked: plain http away from this
// machine is refused, and so is a sixth redirect. A POST redirected by a 302 goes on as a GET.
TEST_F(HttpClientTest, EveryRedirectHopIsCheckedBeforeItIsAsked) {
  HttpClient client;
  const struct {
    const char* path;
    const char* error;
  } refused[] = {
      {"/away", "Refusing to follow the redirect to http://example.com/file: only https addresses (or http on this machine) are allowed."},
      {"/loop", "Maximum (5) redirects followed"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.path);
    Task<HttpResponse> task = client.GetAsync(server_.Url(row.path));
    Pump(task);
    // Checked first because the try block below would pass silently if Result() returned instead
    // of throwing.
    ASSERT_TRUE(task.IsFaulted());
    try {
      (void)task.Result();
    } catch (const HttpRequestException& error) {
      EXPECT_EQ(std::string(error.what()), row.error);
    }
  }
  // /file is registered for GET only, so a 200 with its body shows that the method changed on the
  // way.
  Task<HttpResponse> posted = client.PostAsync(server_.Url("/posted"), "{}", "application/json");
  Pump(posted);
  EXPECT_EQ(posted.Result().StatusCode, 200);
  EXPECT_EQ(posted.Result().Content, "hello");
}

TEST_F(HttpClientTest, TellsTheFailuresApart) {
  // Set before the client is constructed, since a new client takes its timeout from this default.
  HttpClient::DefaultTimeoutMs = 300;
  HttpClient client;
  EXPECT_EQ(client.TimeoutMs, 300);
  struct Case {
    const char* name;
    std::string url;
    int status;            // for an answer
    const char* failure;   // TypeName of the error, or null for an answer
  };
  // A 500 still completes the task normally; the other rows must fault. The port 1 row relies on
  // nothing listening there.
  const Case cases[] = {
      {"server error is an answer", server_.Url("/fail"), 500, nullptr},
      {"closed port", "http://127.0.0.1:1/nothing", 0, "HttpRequestException"},
      {"dropped connection", server_.Url("/drop"), 0, "HttpRequestException"},
      {"stalled server", server_.Url("/stall"), 0, "TaskCanceledException"},
      {"oversized body", server_.Url("/huge"), 0, "HttpContentTooLargeException"},
      {"scheme other than http", "file:///etc/hostname", 0, "HttpRequestException"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Task<HttpResponse> task = client.GetAsync(row.url);
    Pump(task);
    if (row.failure == nullptr) {
      EXPECT_EQ(task.Result().StatusCode, row.status);
      continue;
    }
    ASSERT_TRUE(task.IsFaulted());
    try {
      (void)task.Result();
    } catch (const FrameworkException& error) {
      // Catching the base class and comparing TypeName() tells sibling errors apart, so a timeout
      // cannot pass as a plain request failure.
      EXPECT_STREQ(error.TypeName(), row.failure);
    }
  }
}

TEST(HttpStatusCodeName, NamesKnownStatusesAndNumbersTheRest) {
  EXPECT_EQ(HttpStatusCodeName(500), "InternalServerError");
  EXPECT_EQ(HttpStatusCodeName(302), "Found");
  EXPECT_EQ(HttpStatusCodeName(204), "NoContent");
  EXPECT_EQ(HttpStatusCodeName(0), "0");  // no response
  EXPECT_EQ(HttpStatusCodeName(299), "299");
}

TEST(Uri, ReplacesThePathAndReadsParts) {
  // Scheme, host and port are kept while the old path, query and fragment are replaced together.
  // The slash before the new path is supplied.
  EXPECT_EQ(Uri::WithPath("https://ads.example.com:8443/v1/x?y=1#f", "api/queue"), "https://ads.example.com:8443/api/queue");
  EXPECT_EQ(Uri::WithPath("http://127.0.0.1:5000", "api/event"), "http://127.0.0.1:5000/api/event");
  EXPECT_FALSE(Uri::WithPath("", "api/queue"));
  EXPECT_FALSE(Uri::WithPath("not a url", "api/queue"));

  const auto store = Uri::Parse("https://Play.Google.com/store/apps/details?id=com.a.b&hl=en");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->scheme, "https");
  EXPECT_EQ(store->host, "play.google.com");
  EXPECT_EQ(store->query, "id=com.a.b&hl=en");
  EXPECT_FALSE(store->IsLoopback());
  EXPECT_TRUE(Uri::Parse("http://127.0.0.1:80/a")->IsLoopback());
  EXPECT_TRUE(Uri::Parse("http://localhost/a")->IsLoopback());
  EXPECT_FALSE(Uri::Parse("http://127.0.0.1.example.com/a")->IsLoopback());
  // The explicit length of 15 keeps the NUL and the x after it; as a plain C string the text would
  // end after 13 characters and look like a normal address.
  EXPECT_FALSE(Uri::Parse(std::string("http://a.com/\0x", 15)));
  EXPECT_FALSE(Uri::Parse("/relative/path"));
  EXPECT_EQ(Uri::Parse("market://details?id=com.a.b")->query, "id=com.a.b");
}

}  // namespace
}  // namespace framework
