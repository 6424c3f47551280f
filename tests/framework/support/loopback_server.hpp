#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace framework::testing {

// An HTTP server on a free loopback port. Tests add their routes through `Http()` before
// `Start()`; `Serve` adds a fixed answer. Hits are counted per path and in total.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() { Stop(); }

  httplib::Server& Http() { return server_; }

  // Answers GET `path` with `body` and `contentType` (and `status`).
  void Serve(const std::string& path, std::string body, std::string contentType, int status = 200) {
    server_.Get(path, [this, path, body = std::move(body), contentType = std::move(contentType), status](
                          const httplib::Request&, httplib::Response& response) {
      CountHit(path);
      response.status = status;
      response.set_content(body, contentType);
    });
  }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  [[nodiscard]] std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  [[nodiscard]] int Hits() const { return hits_; }
  [[nodiscard]] int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return pathHits_[path];
  }

  void CountHit(const std::string& path) {
    ++hits_;
    std::lock_guard lock(mutex_);
    ++pathHits_[path];
  }

  // True once the server is stopping; waits at most `atMost`.
  bool WaitForStop(std::chrono::milliseconds atMost) {
    std::unique_lock lock(mutex_);
    return stopped_.wait_for(lock, atMost, [this] { return stopping_; });
  }

  // The server's lock and signal, for routes that coordinate requests.
  std::mutex& Mutex() { return mutex_; }
  std::condition_variable& Signal() { return stopped_; }
  [[nodiscard]] bool Stopping() const { return stopping_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, int> pathHits_;
};

}  // namespace framework::testing
