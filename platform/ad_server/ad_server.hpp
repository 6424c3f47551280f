#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace platform {

// One request the stand-in ad server received.
struct AdServerRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string contentType;
};

// How the server answers one request of a path.
struct AdServerReply {
  enum class Kind {
    Normal,     // what the path serves by default
    Status,     // `status` with `body` (204 sends no body)
    Malformed,  // 200 with a body that is not JSON
    Oversized,  // 200 with a body of 5 MB
    Stall,      // headers never come; the connection is held until the server stops
    Drop,       // a response cut off after its first bytes
  };
  Kind kind = Kind::Normal;
  int status = 200;
  std::string body;

  static AdServerReply Status(int status, std::string body = {}) { return {Kind::Status, status, std::move(body)}; }
};

// A stand-in of the cross-promotion ad server on 127.0.0.1 (a free port unless one is given),
// serving the files of a content folder (`content/adserver`):
// - POST "/api/queue": queue.json with "{{base}}" replaced by the server's own address and
//   "{{app_id}}" by the request's "app_id";
// - POST "/api/event": 200 with an empty JSON object;
// - GET "/assets/<file>": the files of assets/ with their content types;
// - GET "/click/<app>": 302 to the app's page on the Play web store;
// - GET "/impression/<n>": 200.
// It records every request. Tests script the answers of a path: a sequence of replies used
// one per request (then the default again), a default reply, and a delay before each answer.
class AdServer {
 public:
  explicit AdServer(std::string contentFolder);
  AdServer(const AdServer&) = delete;
  AdServer& operator=(const AdServer&) = delete;
  ~AdServer();

  // Binds 127.0.0.1:`port` (0: any free port) and serves on its own thread; false when the
  // port cannot be bound.
  bool Start(int port = 0);
  void Stop();

  [[nodiscard]] int Port() const { return port_; }
  // "http://127.0.0.1:PORT".
  [[nodiscard]] std::string BaseUrl() const;

  // Replies for the next requests of `path`, in order.
  void Script(const std::string& path, std::vector<AdServerReply> replies);
  // The reply of `path` once its script is used up.
  void SetDefaultReply(const std::string& path, AdServerReply reply);
  // A wait before every answer.
  void SetDelay(std::chrono::milliseconds delay);
  // Called on the server's thread for every request, after it was recorded.
  void SetObserver(std::function<void(const AdServerRequest&)> observer);

  [[nodiscard]] std::vector<AdServerRequest> Requests() const;
  [[nodiscard]] std::size_t CountRequests(const std::string& path) const;
  void ClearRequests();

 private:
  AdServerReply NextReply(const std::string& path);
  bool WaitForStop(std::chrono::milliseconds limit);

  std::string contentFolder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::map<std::string, std::string> assets_;  // file name -> content

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<AdServerRequest> requests_;
  std::map<std::string, std::vector<AdServerReply>> scripts_;
  std::map<std::string, AdServerReply> defaults_;
  std::chrono::milliseconds delay_{0};
  std::function<void(const AdServerRequest&)> observer_;
};

}  // namespace platform
