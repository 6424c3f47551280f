/*
 * Runs real downloads against an HTTP server on the loopback address and checks the events, status
 * codes and files they leave behind. LoopbackServer offers routes that answer, fail, redirect,
 * stall or trickle, and Outcome records a request's events and blocks the test until Executed. A
 * test creates the request, attaches an Outcome, starts the download and then waits, in that
 * order, since an Outcome attached later could miss events. Handlers run on server threads and
 * events may arrive on worker threads, so shared state is kept behind mutexes or in atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/framework/io/file_download_request.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "src/framework/threading/worker_pool.hpp"
#include "framework/support/loopback_server.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// The loopback server with the routes these tests need.
class LoopbackServer : public testing::LoopbackServer {
 public:
  LoopbackServer() {
    Http().Get("/file.txt", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/file.txt");
      response.set_content("hello loopback", "text/plain");
    });
    Http().Get("/video", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/video");
      response.set_content(std::string(64 * 1024, 'v'), "video/mp4");
    });
    Http().Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/missing");
      response.status = 404;
      response.set_content("<html>not found</html>", "text/html");
    });
    Http().Get("/broken", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/broken");
      response.status = 503;
    });
    Http().Get("/redirect", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/redirect");
      response.set_redirect("/file.txt");
    });
    Http().Get("/away", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/away");
      response.set_redirect("http://example.com/file.txt");
    });
    // Sends a first chunk, then nothing until the server stops.
    Http().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/stall");
      response.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        // The offset is the number of bytes sent so far: 0 on the first call, 5 on the next, which
        // then blocks. The 5 s limit bounds how long a handler can hold its thread, and returning
        // false breaks the transfer off.
        if (offset == 0) {
          sink.write("first", 5);
          return true;
        }
        WaitForStop(5s);
        return false;
      });
    });
    // Trickles a byte every 20 ms until the server stops.
    Http().Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/trickle");
      response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        // One wait does two jobs: it sets the 20 ms pace and returns true as soon as the server is
        // stopping.
        if (WaitForStop(20ms)) return false;
        return sink.write("x", 1);
      });
    });
    // Trickles a byte every 20 ms for three seconds.
    Http().Get("/drip", [this](const httplib::Request&, httplib::Response& response) {
      CountHit("/drip");
      // The end is fixed when the request arrives and captured by value, so each request has its
      // own three seconds.
      const auto end = std::chrono::steady_clock::now() + 3s;
      response.set_chunked_content_provider("text/plain", [this, end](std::size_t, httplib::DataSink& sink) {
        if (WaitForStop(20ms) || std::chrono::steady_clock::now() > end) {
          // done() closes the chunked body properly, so a client that stays to the end sees a
          // complete response, unlike on "/trickle".
          sink.done();
          return true;
        }
        return sink.write("x", 1);
      });
    });
    // "/pair/a" and "/pair/b" answer only once both have been asked for, then send their
    // letter in chunks, so two downloads overlap.
    Http().Get(R"(/pair/(a|b))", [this](const httplib::Request& request, httplib::Response& response) {
      CountHit(request.path);
      {
        // The inner scope frees the mutex before the body is set up. The wait itself releases it,
        // so the second request can get in and raise the count.
        std::unique_lock lock(Mutex());
        ++pairArrivals_;
        Signal().notify_all();
        // The predicate is checked again on each wake-up, so a stray one does no harm. After 2 s
        // the request is answered even if its partner has not come, which keeps a failing test
        // from hanging.
        Signal().wait_for(lock, 2s, [this] { return pairArrivals_ >= 2 || Stopping(); });
      }
      const char letter = request.matches[1].str()[0];
      // The bodies differ in letter and in length, 16 * 4096 = 65536 bytes against 12 * 4096 =
      // 49152, so a mixture of the two can be told from either.
      const std::size_t chunks = letter == 'a' ? 16 : 12;
      response.set_chunked_content_provider("text/plain", [letter, chunks](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= chunks * 4096) {
          sink.done();
          return true;
        }
        const std::string chunk(4096, letter);
        // The pause stretches the transfers to at least 16 ms and 12 ms, which makes them overlap.
        std::this_thread::sleep_for(1ms);
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // The server starts once all the routes are registered.
    Start();
  }
  // The handlers capture `this` and use pairArrivals_, so the server has to stop while this object
  // is still whole, not later in the base class.
  ~LoopbackServer() { Stop(); }

 private:
  // Guarded by Mutex(). It is not reset, so the pairing works once per server; each test has its
  // own.
  int pairArrivals_ = 0;
};

// Records a request's events in order and waits for `Executed`.
class Outcome {
 public:
  // Must be constructed before StartDownload. The handlers capture `this`, so the Outcome has to
  // live until the request has raised Executed.
  explicit Outcome(FileDownloadRequest& request) {
    request.DownloadProgressChangedTo.Add([this](float progress) { Record("progress", progress); });
    request.Succeded.Add([this] { Record("succeeded"); });
    request.Failed.Add([this] { Record("failed"); });
    request.Executed.Add([this] {
      // Record locks mutex_ itself, and std::mutex is not recursive, so the call has to come
      // before the lock below.
      Record("executed");
      std::lock_guard lock(mutex_);
      done_ = true;
      // Notifying under the lock means Wait cannot see done_ and return, letting the Outcome be
      // destroyed, before the notification is over.
      finished_.notify_all();
    });
  }

  // Waits for the end, pumping the main-thread queue when events are dispatched there.
  bool Wait(bool pumpMainThread = false, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (!done_) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (pumpMainThread) {
        // The queued callbacks run on this very thread and lock mutex_ in Record, so holding it
        // here would deadlock.
        lock.unlock();
        ThreadUtility::InvokeAwaitingCallbacks();
        std::this_thread::sleep_for(5ms);
        lock.lock();
      } else {
        // Waits in slices of 20 ms so that the deadline is checked even when nobody notifies; the
        // loop condition deals with stray wake-ups.
        finished_.wait_for(lock, 20ms);
      }
    }
    return true;
  }

  [[nodiscard]] std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  [[nodiscard]] std::vector<float> Progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  [[nodiscard]] bool AllOnMainThread() const { return allOnMain_; }

 private:
  void Record(const char* name, float progress = 0) {
    std::lock_guard lock(mutex_);
    // The flag can fall but not rise again, so one event on another thread is enough to fail the
    // check.
    if (!ThreadUtility::IsMainThread()) allOnMain_ = false;
    // Progress is kept apart because the number of reports varies from run to run, while the tests
    // compare the other events exactly.
    if (std::string(name) == "progress") {
      progress_.push_back(progress);
      return;
    }
    events_.push_back(name);
  }

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<std::string> events_;
  std::vector<float> progress_;
  bool done_ = false;
  // Atomic because AllOnMainThread reads it without taking mutex_.
  std::atomic<bool> allOnMain_{true};
};

// A file that cannot be opened reads as an empty string, so callers compare with text that is not
// empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileDownload : public ::testing::Test {
 protected:
  // Makes the thread that runs the test the main thread, which is what Outcome compares events
  // against.
  FileDownload() { ThreadUtility::SetMainThreadId(); }
  LoopbackServer server_;
  testing::ScratchFolder folder_;
};

TEST_F(FileDownload, SavesTheFileWithProgressThenSucceededThenExecuted) {
  // Nothing here creates the "cache" folder, so the download has to make it.
  auto request = FileDownloadRequest::Create(server_.Url("/video"), folder_ / "cache/video.bin");
  Outcome outcome(*request);
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"succeeded", "executed"}));
  ASSERT_FALSE(outcome.Progress().empty());
  EXPECT_FLOAT_EQ(outcome.Progress().back(), 1.0f);
  EXPECT_TRUE(request->Completed());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Success);
  EXPECT_EQ(request->ContentType(), "video/mp4");
  EXPECT_EQ(request->HttpStatus(), 200);
  EXPECT_EQ(ReadFile(folder_ / "cache/video.bin"), std::string(64 * 1024, 'v'));
  // The `{}` becomes a default-constructed directory_iterator, which is the end, so the distance
  // is the number of entries in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "cache"), {}), 1) << "no temporary file is left";
}

TEST_F(FileDownload, MapsHttpErrorsAndKeepsNoErrorPage) {
  struct Row {
    const char* path;
    int status;
    long http;
  };
  const Row rows[] = {{"/missing", FileDownloaderStatusCode::BadWebRequest, 404},
                      {"/broken", FileDownloaderStatusCode::ServerError, 503}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The path begins with a slash, so "/missing" is saved as "out/missing" and each row has a
    // destination of its own.
    const std::string destination = folder_ / ("out" + std::string(row.path));
    auto request = FileDownloadRequest::Create(server_.Url(row.path), destination);
    Outcome outcome(*request);
    request->StartDownload();
    ASSERT_TRUE(outcome.Wait());
    EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"failed", "executed"}));
    EXPECT_EQ(request->StatusCode(), row.status);
    EXPECT_EQ(request->HttpStatus(), row.http);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_FALSE(std::filesystem::exists(destination));
  }
}

TEST_F(FileDownload, FollowsRedirects) {
  auto request = FileDownloadRequest::Create(server_.Url("/redirect"), folder_ / "redirected.txt");
  Outcome outcome(*request);
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Success);
  EXPECT_EQ(ReadFile(folder_ / "redirected.txt"), "hello loopback");
}

// A hop to plain http away from this machine is refused before it is asked; nothing is kept.
TEST_F(FileDownload, ARedirectPastTheAddressPolicyFails) {
  const std::string destination = folder_ / "away.txt";
  auto request = FileDownloadRequest::Create(server_.Url("/away"), destination);
  Outcome outcome(*request);
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::BadWebRequest);
  EXPECT_EQ(request->Error(),
            "Refusing to follow the redirect to http://example.com/file.txt: only https addresses (or http on this machine) are allowed.");
  EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(FileDownload, AnExistingDestinationFailsAtOnceWithoutTraffic) {
  const std::string destination = folder_ / "exists.txt";
  std::ofstream(destination) << "old";
  auto request = FileDownloadRequest::Create(server_.Url("/file.txt"), destination);
  Outcome outcome(*request);
  request->StartDownload();
  // One second is enough because no transfer takes place.
  ASSERT_TRUE(outcome.Wait(false, 1s));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::FileAlreadyExist);
  EXPECT_EQ(request->Error(), "Destination target file (" + destination +
                                  ") exists. Set OverwriteIfExists to true, if you want to enable file overwrites.");
  // The check for an existing file comes before the request is sent, so the server has counted
  // nothing.
  EXPECT_EQ(server_.Hits(), 0);
  EXPECT_EQ(ReadFile(destination), "old");

  auto overwrite = FileDownloadRequest::Create(server_.Url("/file.txt"), destination);
  overwrite->OverwriteIfExists = true;
  Outcome replaced(*overwrite);
  overwrite->StartDownload();
  ASSERT_TRUE(replaced.Wait());
  EXPECT_EQ(ReadFile(destination), "hello loopback");
}

TEST_F(FileDownload, AStalledTransferTimesOut) {
  // The last argument is the timeout in milliseconds.
  auto request = FileDownloadRequest::Create(server_.Url("/stall"), folder_ / "stall.txt", 300);
  Outcome outcome(*request);
  const auto start = std::chrono::steady_clock::now();
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Timeout);
  EXPECT_EQ(request->Error(), "Request timed out.");
  EXPECT_GE(elapsed, 300ms);
  // The bound lies below the 5 s after which the server itself gives up, so a pass means the
  // client ended the transfer.
  EXPECT_LT(elapsed, 3s);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "stall.txt"));
}

// The route sends about 50 bytes a second, so the connection is never silent for long. A timeout
// that started afresh with each byte would never expire.
TEST_F(FileDownload, ATrickleBelowTheLowSpeedLimitTimesOut) {
  auto request = FileDownloadRequest::Create(server_.Url("/trickle"), folder_ / "trickle.txt", 300);
  Outcome outcome(*request);
  const auto start = std::chrono::steady_clock::now();
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait(false, 5s)) << "a byte every 20 ms never ends the transfer";
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "trickle.txt"));
}

TEST_F(FileDownload, TwoDownloadsToOneDestinationEachUseTheirOwnFile) {
  const std::string destination = folder_ / "shared/target.txt";
  auto first = FileDownloadRequest::Create(server_.Url("/pair/a"), destination);
  auto second = FileDownloadRequest::Create(server_.Url("/pair/b"), destination);
  // Whichever download finishes second finds the destination already there, so both need leave to
  // overwrite it.
  first->OverwriteIfExists = true;
  second->OverwriteIfExists = true;
  Outcome firstOutcome(*first);
  Outcome secondOutcome(*second);
  first->StartDownload();
  // Both must be started before either is waited for, because the server holds each answer back
  // until the other request arrives.
  second->StartDownload();
  ASSERT_TRUE(firstOutcome.Wait());
  ASSERT_TRUE(secondOutcome.Wait());
  EXPECT_EQ(first->StatusCode(), FileDownloaderStatusCode::Success) << first->Error();
  EXPECT_EQ(second->StatusCode(), FileDownloaderStatusCode::Success) << second->Error();
  const std::string content = ReadFile(destination);
  // Either download may finish last, so both bodies are accepted, but a file with parts of both,
  // or with a leftover tail, matches neither.
  EXPECT_TRUE(content == std::string(16 * 4096, 'a') || content == std::string(12 * 4096, 'b')) << "one whole body";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "shared"), {}), 1) << "no temporary file is left";
}

// Shutting the worker pool down (as the process does at exit) ends a running transfer at once
// instead of waiting for it.
TEST(FileDownloadShutDown, ShuttingThePoolDownCancelsRunningDownloads) {
  // The "threadsafe" style runs the test binary afresh for the child process instead of carrying
  // on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The shared pool is shut down in a child process, so later tests keep theirs. The child lets
  // the transfer run for 200 ms and then times Shutdown. "/drip" lasts three seconds, so waiting
  // for it would break the one-second bound. `status` starts at -1 and is read straight after
  // Shutdown, which means Executed must have been raised by then. std::_Exit leaves without
  // running destructors, and its code 0 carries both results to the parent.
  EXPECT_EXIT(
      {
        ThreadUtility::SetMainThreadId();
        LoopbackServer server;
        testing::ScratchFolder folder;
        auto request = FileDownloadRequest::Create(server.Url("/drip"), folder / "drip.txt");
        std::atomic<int> status{-1};
        request->Executed.Add([&] { status = request->StatusCode(); });
        request->StartDownload();
        std::this_thread::sleep_for(200ms);
        const auto start = std::chrono::steady_clock::now();
        WorkerPool::Shared().Shutdown();
        const bool prompt = std::chrono::steady_clock::now() - start < 1s;
        std::_Exit(prompt && status == FileDownloaderStatusCode::WebRequestCanceled ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileDownload, CancelEndsTheTransfer) {
  auto request = FileDownloadRequest::Create(server_.Url("/trickle"), folder_ / "trickle.txt");
  Outcome outcome(*request);
  request->StartDownload();
  // Gives the transfer time to get going, at 20 ms a byte about seven bytes, so the cancel hits a
  // running download rather than one still waiting to start.
  std::this_thread::sleep_for(150ms);
  request->CancelDownload();
  ASSERT_TRUE(outcome.Wait());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::WebRequestCanceled);
  EXPECT_EQ(request->Error(), "Request has been cancelled.");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "trickle.txt"));
}

TEST_F(FileDownload, RefusesSchemesOtherThanHttp) {
  const std::string secret = folder_ / "secret.txt";
  // The source file really exists, so a failure cannot come from a missing file; a client that
  // accepted the scheme would produce the copy.
  std::ofstream(secret) << "local";
  auto request = FileDownloadRequest::Create("file://" + secret, folder_ / "copy.txt");
  Outcome outcome(*request);
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"failed", "executed"}));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "copy.txt"));
}

TEST_F(FileDownload, HandsEventsToTheMainThreadWhenAsked) {
  auto request = FileDownloadRequest::Create(server_.Url("/file.txt"), folder_ / "main.txt");
  request->DispatchEventsInMainThread = true;
  Outcome outcome(*request);
  request->StartDownload();
  // The events sit in the main-thread queue until this thread runs them, so a wait without pumping
  // would reach its limit.
  ASSERT_TRUE(outcome.Wait(true));
  EXPECT_TRUE(outcome.AllOnMainThread());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"succeeded", "executed"}));
}

// Statuses from 200 to 299 give 0 and those from 500 to 599 give 500, checked at both ends of each
// range. The others tried here give 400, including 301, which counts as an error if it is the
// final answer, and 0, which is no HTTP status at all. A code without a text yields a null
// message, so callers must check before using it.
TEST(FileDownloaderStatusCode, MapsHttpStatusesAndHasMessages) {
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(200), 0);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(299), 0);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(301), 400);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(404), 400);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(500), 500);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(599), 500);
  EXPECT_EQ(FileDownloaderStatusCode::AnalyzeHttpStatusCode(0), 400);
  EXPECT_STREQ(FileDownloaderStatusCode::GetMessage(2), "Request timed out.");
  EXPECT_EQ(FileDownloaderStatusCode::GetMessage(3), nullptr);
}

}  // namespace
}  // namespace framework
