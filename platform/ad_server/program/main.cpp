// overtake-ad-server: the stand-in cross-promotion ad server as a program, for runs of the
// headless player against it.
//
//   overtake-ad-server --port N [--mode normal|slow|fail|malformed|oversized|no-content]
//
// Prints "listening on http://127.0.0.1:PORT", then one JSON line per request with "method",
// "path" and "body", until it is interrupted.

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ad_server/ad_server.hpp"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) { stopRequested = 1; }

int Usage() {
  std::cerr << "usage: overtake-ad-server --port N [--mode normal|slow|fail|malformed|oversized|no-content]\n";
  return 2;
}

// Applies a mode to the queue requests; false for an unknown mode.
bool ApplyMode(platform::AdServer& server, const std::string& mode) {
  using Reply = platform::AdServerReply;
  if (mode == "normal") return true;
  if (mode == "slow") {
    server.SetDelay(std::chrono::milliseconds(1500));
  } else if (mode == "fail") {
    server.SetDefaultReply("/api/queue", Reply::Status(500, "{\"error\":\"internal\"}"));
  } else if (mode == "malformed") {
    server.SetDefaultReply("/api/queue", Reply{Reply::Kind::Malformed, 200, {}});
  } else if (mode == "oversized") {
    server.SetDefaultReply("/api/queue", Reply{Reply::Kind::Oversized, 200, {}});
  } else if (mode == "no-content") {
    server.SetDefaultReply("/api/queue", Reply::Status(204));
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string mode = "normal";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--port" && i + 1 < argc) {
      try {
        port = std::stoi(argv[++i]);
      } catch (const std::exception&) {
        return Usage();
      }
    } else if (argument == "--mode" && i + 1 < argc) {
      mode = argv[++i];
    } else {
      return Usage();
    }
  }
  if (port < 0 || port > 65535) return Usage();

  platform::AdServer server(OVERTAKE_AD_SERVER_CONTENT_DIR);
  if (!ApplyMode(server, mode)) return Usage();
  std::mutex output;
  server.SetObserver([&output](const platform::AdServerRequest& request) {
    const nlohmann::json line = {{"method", request.method}, {"path", request.path}, {"body", request.body}};
    std::lock_guard lock(output);
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
  });
  if (!server.Start(port)) {
    std::cerr << "could not listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  {
    std::lock_guard lock(output);
    std::cout << "listening on " << server.BaseUrl() << std::endl;
  }
  while (stopRequested == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
