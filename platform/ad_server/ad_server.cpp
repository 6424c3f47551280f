/*
 * Serves scripted HTTP answers through httplib, whose worker threads run the handlers. The
 * constructor loads the assets into memory, and Start registers the routes, binds the port and
 * listens on a separate thread until Stop. A request goes first through begin, which records it,
 * tells the observer, waits and picks a reply, and then through scripted, which either acts on
 * that reply or leaves the route to build its own. One mutex guards the request log, scripts,
 * defaults, delay, observer and stop flag; the assets need no lock because they do not change
 * after construction.
 */
#include "platform/ad_server/ad_server.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

// 5 * 1024 * 1024 = 5242880 filler bytes; the JSON around them in the Oversized reply adds 10
// more.
constexpr std::size_t kOversizedBytes = 5u * 1024u * 1024u;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes after the inserted text, so a replacement that contains the marker is not
// expanded again. `from` must not be empty, since an empty string is found at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

const char* ContentTypeOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html";
  if (extension == ".mp4") return "video/mp4";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg") return "image/jpeg";
  if (extension == ".json") return "application/json";
  return "application/octet-stream";
}

}  // namespace

AdServer::AdServer(std::string contentFolder) : contentFolder_(std::move(contentFolder)) {
  // Only the files listed here are ever served, so no request path reaches the file system.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fs::path(contentFolder_) / "assets", error)) {
    if (entry.is_regular_file()) assets_[entry.path().filename().string()] = ReadFile(entry.path());
  }
}

AdServer::~AdServer() { Stop(); }

std::string AdServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool AdServer::Start(int port) {
  server_ = std::make_unique<httplib::Server>();
  const std::string queueTemplate = ReadFile(fs::path(contentFolder_) / "queue.json");

  // Records the request, waits the scripted delay and gives the reply to use.
  auto begin = [this](const httplib::Request& request) {
    AdServerRequest recorded{request.method, request.path, request.body, request.get_header_value("Content-Type")};
    std::function<void(const AdServerRequest&)> observer;
    std::chrono::milliseconds delay{0};
    {
      // The observer and delay are copied so that they can be used after the mutex is released:
      // the observer may call methods such as Requests, and WaitForStop and NextReply lock it
      // again.
      std::lock_guard lock(mutex_);
      requests_.push_back(recorded);
      observer = observer_;
      delay = delay_;
    }
    if (observer) observer(recorded);
    if (delay.count() > 0) WaitForStop(delay);
    return NextReply(request.path);
  };
  // Answers a scripted reply other than `Normal`; false when the path's own answer applies.
  auto scripted = [this](const AdServerReply& reply, httplib::Response& response) {
    switch (reply.kind) {
      case AdServerReply::Kind::Normal: return false;
      case AdServerReply::Kind::Status:
        response.status = reply.status;
        if (reply.status != 204) response.set_content(reply.body, "application/json");
        return true;
      case AdServerReply::Kind::Malformed: response.set_content("{\"app\": \"unterminated", "application/json"); return true;
      case AdServerReply::Kind::Oversized:
        response.set_content("{\"app\":\"" + std::string(kOversizedBytes, 'x') + "\"}", "application/json");
        return true;
      case AdServerReply::Kind::Stall: WaitForStop(std::chrono::seconds(60)); return true;
      case AdServerReply::Kind::Drop:
        // The response announces 1000 bytes, but the provider writes 5 and returns false, which
        // makes httplib give up the connection.
        response.set_content_provider(1000, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
          sink.write("{\"app", 5);
          return false;
        });
        return true;
    }
    return false;
  };

  server_->Post("/api/queue", [=, this](const httplib::Request& request, httplib::Response& response) {
    if (scripted(begin(request), response)) return;
    std::string body = queueTemplate;
    std::string appId;
    try {
      const auto sent = nlohmann::json::parse(request.body);
      if (sent.contains("app_id") && sent["app_id"].is_string()) appId = sent["app_id"].get<std::string>();
    } catch (const nlohmann::json::exception&) {
      response.status = 400;
      response.set_content("{\"error\":\"the body is not JSON\"}", "application/json");
      return;
    }
    // The address goes in first, so an app id that contains "{{base}}" comes back as it was sent.
    ReplaceAll(body, "{{base}}", BaseUrl());
    std::string quotedAppId = nlohmann::json(appId).dump();  // escaped for the JSON text
    // dump wraps the escaped text in quotes, which are cut off here: the id a"b is dumped as
    // "a\"b" and goes in as a\"b.
    ReplaceAll(body, "{{app_id}}", quotedAppId.substr(1, quotedAppId.size() - 2));
    response.set_content(body, "application/json");
  });
  server_->Post("/api/event", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(begin(request), response)) return;
    response.set_content("{}", "application/json");
  });
  server_->Get(R"(/assets/([A-Za-z0-9_.-]+))", [=, this](const httplib::Request& request, httplib::Response& response) {
    if (scripted(begin(request), response)) return;
    const auto found = assets_.find(request.matches[1].str());
    if (found == assets_.end()) {
      response.status = 404;
      return;
    }
    response.set_content(found->second, ContentTypeOf(found->first));
  });
  server_->Get(R"(/click/([A-Za-z0-9_.-]+))", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(begin(request), response)) return;
    response.status = 302;
    response.set_header("Location", "https://play.google.com/store/apps/details?id=" + request.matches[1].str());
  });
  server_->Get(R"(/impression/([A-Za-z0-9_.-]+))", [=](const httplib::Request& request, httplib::Response& response) {
    if (scripted(begin(request), response)) return;
    response.set_content("", "text/plain");
  });

  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) {
    server_.reset();
    port_ = 0;
    return false;
  }
  {
    // Stop leaves the flag set, so a restart must clear it before a handler can wait, or delays
    // and stalls would end at once.
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  // The port is already bound, so BaseUrl is right before the first handler runs. The loop below
  // holds the caller until the listener is up.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// The flag and the notification come before the join: a handler held by a delay or a Stall would
// otherwise keep the join waiting, up to 60 seconds for a Stall. When no server was started,
// nothing is left to stop and only the flag changes.
void AdServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void AdServer::Script(const std::string& path, std::vector<AdServerReply> replies) {
  std::lock_guard lock(mutex_);
  auto& script = scripts_[path];
  script.insert(script.end(), replies.begin(), replies.end());
}

void AdServer::SetDefaultReply(const std::string& path, AdServerReply reply) {
  std::lock_guard lock(mutex_);
  defaults_[path] = std::move(reply);
}

void AdServer::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

void AdServer::SetObserver(std::function<void(const AdServerRequest&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

std::vector<AdServerRequest> AdServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t AdServer::CountRequests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& request : requests_)
    if (request.path == path) ++count;
  return count;
}

void AdServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Scripts and defaults are keyed by the exact request path, such as /assets/icon.png, not by the
// route pattern. Scripted replies are used up first, front to back: with the script Stall, Normal
// and a default of status 500, the third request gets the 500.
AdServerReply AdServer::NextReply(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto script = scripts_.find(path);
  if (script != scripts_.end() && !script->second.empty()) {
    AdServerReply reply = script->second.front();
    script->second.erase(script->second.begin());
    return reply;
  }
  auto fallback = defaults_.find(path);
  return fallback != defaults_.end() ? fallback->second : AdServerReply{};
}

bool AdServer::WaitForStop(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before sleeping, so a Stop that came first ends the wait at once;
  // true means the server is stopping.
  return stopped_.wait_for(lock, limit, [this] { return stopping_; });
}

}  // namespace platform
