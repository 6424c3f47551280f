#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/framework/io/file_download_request.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// An HTTP server on a free loopback port, serving the routes the tests need.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/file.txt", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.set_content("hello loopback", "text/plain");
    });
    server_.Get("/video", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.set_content(std::string(64 * 1024, 'v'), "video/mp4");
    });
    server_.Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.status = 404;
      response.set_content("<html>not found</html>", "text/html");
    });
    server_.Get("/broken", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.status = 503;
    });
    server_.Get("/redirect", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.set_redirect("/file.txt");
    });
    // Sends a first chunk, then nothing until the server stops.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) {
          sink.write("first", 5);
          return true;
        }
        WaitForStop(5s);
        return false;
      });
    });
    // Trickles a byte every 20 ms until the server stops.
    server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
      ++hits_;
      response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        if (WaitForStop(20ms)) return false;
        return sink.write("x", 1);
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
    thread_.join();
  }

  [[nodiscard]] std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  [[nodiscard]] int Hits() const { return hits_; }

 private:
  // True once the server is stopping.
  bool WaitForStop(std::chrono::milliseconds at_most) {
    std::unique_lock lock(mutex_);
    return stopped_.wait_for(lock, at_most, [this] { return stopping_; });
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

// Records a request's events in order and waits for `Executed`.
class Outcome {
 public:
  explicit Outcome(FileDownloadRequest& request) {
    request.DownloadProgressChangedTo.Add([this](float progress) { Record("progress", progress); });
    request.Succeded.Add([this] { Record("succeeded"); });
    request.Failed.Add([this] { Record("failed"); });
    request.Executed.Add([this] {
      Record("executed");
      std::lock_guard lock(mutex_);
      done_ = true;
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
        lock.unlock();
        ThreadUtility::InvokeAwaitingCallbacks();
        std::this_thread::sleep_for(5ms);
        lock.lock();
      } else {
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
    if (!ThreadUtility::IsMainThread()) allOnMain_ = false;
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
  std::atomic<bool> allOnMain_{true};
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileDownload : public ::testing::Test {
 protected:
  FileDownload() { ThreadUtility::SetMainThreadId(); }
  LoopbackServer server_;
  testing::ScratchFolder folder_;
};

TEST_F(FileDownload, SavesTheFileWithProgressThenSucceededThenExecuted) {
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
  EXPECT_FALSE(std::filesystem::exists(folder_ / "cache/video.bin.download"));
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

TEST_F(FileDownload, AnExistingDestinationFailsAtOnceWithoutTraffic) {
  const std::string destination = folder_ / "exists.txt";
  std::ofstream(destination) << "old";
  auto request = FileDownloadRequest::Create(server_.Url("/file.txt"), destination);
  Outcome outcome(*request);
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait(false, 1s));
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::FileAlreadyExist);
  EXPECT_EQ(request->Error(), "Destination target file (" + destination +
                                  ") exists. Set OverwriteIfExists to true, if you want to enable file overwrites.");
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
  auto request = FileDownloadRequest::Create(server_.Url("/stall"), folder_ / "stall.txt", 300);
  Outcome outcome(*request);
  const auto start = std::chrono::steady_clock::now();
  request->StartDownload();
  ASSERT_TRUE(outcome.Wait());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::Timeout);
  EXPECT_EQ(request->Error(), "Request timed out.");
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 3s);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "stall.txt"));
}

TEST_F(FileDownload, CancelEndsTheTransfer) {
  auto request = FileDownloadRequest::Create(server_.Url("/trickle"), folder_ / "trickle.txt");
  Outcome outcome(*request);
  request->StartDownload();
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
  ASSERT_TRUE(outcome.Wait(true));
  EXPECT_TRUE(outcome.AllOnMainThread());
  EXPECT_EQ(outcome.Events(), (std::vector<std::string>{"succeeded", "executed"}));
}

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
