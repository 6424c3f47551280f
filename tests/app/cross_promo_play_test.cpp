/*
 * Plays whole runs in child processes against a local ad server in another process, and checks the
 * printed text, the JSON summary, the server's request log and the cached files. A case builds its
 * paths from its own name and the process id, starts the server, makes sure that it has a port,
 * puts its address into the play options and calls PlayInChild. The request log is how the test
 * process sees the traffic. It lies beside the data folder, so removing the folder does not remove
 * it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_command.hpp"
#include "engine/core/log.hpp"
#include "platform/ad_server/ad_server.hpp"
#include "support/play_in_child.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::PlayInChild;

// The stand-in ad server in a process of its own (a server's threads must not be in the
// process that forks the players), recording each request's method and path in `log`. A
// failing server answers every queue request with 500 (the program's "--mode fail").
class ServerProcess {
 public:
  // Forks the server and learns its port through a pipe. The read blocks until the child has
  // written, so a server that started is ready when the constructor returns. A failed pipe, a
  // failed fork or a server that does not start leaves port 0, which the cases assert against.
  explicit ServerProcess(const fs::path& log, bool failing = false) {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      // Created after the fork because a forked child has only the thread that called fork;
      // threads started earlier would be missing in it.
      platform::AdServer server(OVERTAKE_AD_SERVER_CONTENT_DIR);
      if (failing) server.SetDefaultReply("/api/queue", platform::AdServerReply::Status(500, "{\"error\":\"internal\"}"));
      // The temporary stream is closed at the end of the statement, so a line is in the file as
      // soon as its request has been observed. The path is captured by copy.
      server.SetObserver([log](const platform::AdServerRequest& request) {
        std::ofstream(log, std::ios::app) << request.method << " " << request.path << "\n";
      });
      const int port = server.Start() ? server.Port() : 0;
      (void)!::write(fds[1], &port, sizeof port);
      ::close(fds[1]);
      // Keeps the server object alive and the child out of the test runner until the destructor
      // kills it; the loop is needed because a handled signal ends one pause.
      for (;;) ::pause();
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now, so a child that dies before writing gives an
    // end of file with 0 bytes instead of blocking forever. A short read counts as no port.
    if (::read(fds[0], &port_, sizeof port_) != static_cast<ssize_t>(sizeof port_)) port_ = 0;
    ::close(fds[0]);
  }
  ~ServerProcess() {
    // The id is -1 after a failed pipe or fork, and kill with -1 would signal every process the
    // user may reach. The wait after the kill reaps the child.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Whole lines are compared, so a longer path that starts with the same text is not counted. A file
// that does not exist gives 0.
std::size_t CountLines(const fs::path& file, const std::string& line) {
  std::ifstream in(file);
  std::size_t count = 0;
  for (std::string text; std::getline(in, text);)
    if (text == line) ++count;
  return count;
}

// The printed lines that speak of cross-promotion, without their time stamps.
std::vector<std::string> CrossPromoLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("cross-promotion");
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  return lines;
}

TEST(CrossPromoPlay, PlaysAgainstTheAdServerTheSameWayTwice) {
  const fs::path data = fs::temp_directory_path() / ("overtake-crosspromo-" + std::to_string(::getpid()));
  fs::remove_all(data);
  // The server appends to its log, so a leftover from an earlier process with the same id would
  // raise the counts.
  fs::remove(data.string() + ".requests");
  ServerProcess server(data.string() + ".requests");
  ASSERT_GT(server.Port(), 0);
  app::PlayOptions options;
  options.dataFolder = data.string();
  options.seconds = 5.0f;
  options.adServer = server.BaseUrl();

  const std::string first = PlayInChild(options, data.string() + ".out");
  const std::vector<std::string> lines = CrossPromoLines(first);
  ASSERT_FALSE(lines.empty()) << first;
  // The queue has 1 + 1 + 2 + 1 = 5 ads, the same 5 that the JSON summary reports and that the
  // cache must have records for at least.
  EXPECT_EQ(lines.front(), "cross-promotion queue: banner 1, embedded square 1, interstitial 2, rewarded 1");
  // Counted before the next play, because the plays of this case share one server and one growing
  // log.
  EXPECT_EQ(CountLines(data.string() + ".requests", "POST /api/queue"), 1u);
  EXPECT_EQ(lines.back(), "cross-promotion interstitial closed") << first;
  EXPECT_GE(CountLines(data.string() + ".requests", "POST /api/event"), 1u) << "the interstitial's display event";
  std::size_t records = 0;
  // The comparison gives true or false, which adds 1 for a record and 0 for another file.
  for (const auto& entry : fs::directory_iterator(data / "Temp")) records += entry.path().extension() == ".meta";
  EXPECT_GE(records, 5u) << "the ads' files are cached with their records";
  const std::string second = PlayInChild(options, data.string() + ".out");
  EXPECT_EQ(CrossPromoLines(second), lines) << "a second run against the same server prints the same lines";

  options.json = true;
  const std::string json = PlayInChild(options, data.string() + ".out");
  EXPECT_NE(json.find("\"crosspromo_ads\":5"), std::string::npos) << json;
  EXPECT_NE(json.find("\"crosspromo_ready\":{\"banner\":"), std::string::npos) << json;
  EXPECT_NE(json.find("\"crosspromo_impressions\":"), std::string::npos) << json;
  fs::remove_all(data);
  fs::remove(data.string() + ".out");
  fs::remove(data.string() + ".requests");
}

// Three attempts 3 s apart on real time, then the run goes on without ads.
TEST(CrossPromoPlay, AFailingServerIsAskedThreeTimesAndNoAdShows) {
  const fs::path data = fs::temp_directory_path() / ("overtake-crosspromo-fail-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::remove(data.string() + ".requests");
  ServerProcess server(data.string() + ".requests", true);
  ASSERT_GT(server.Port(), 0);
  app::PlayOptions options;
  options.dataFolder = data.string();
  // Three attempts 3 s apart span 6 s, which fits into this limit.
  options.seconds = 10.0f;
  options.adServer = server.BaseUrl();
  options.json = true;
  const std::string json = PlayInChild(options, data.string() + ".out");
  EXPECT_EQ(CountLines(data.string() + ".requests", "POST /api/queue"), 3u);
  EXPECT_NE(json.find("\"crosspromo_ads\":0"), std::string::npos) << json;
  EXPECT_NE(json.find("\"crosspromo_impressions\":0"), std::string::npos) << json;
  fs::remove_all(data);
  fs::remove(data.string() + ".out");
  fs::remove(data.string() + ".requests");
}

TEST(CrossPromoPlay, WithoutAnAdServerNothingIsSent) {
  const fs::path data = fs::temp_directory_path() / ("overtake-crosspromo-none-" + std::to_string(::getpid()));
  fs::remove_all(data);
  app::PlayOptions options;
  options.dataFolder = data.string();
  options.seconds = 2.0f;
  options.json = true;
  const std::string json = PlayInChild(options, data.string() + ".out");
  EXPECT_NE(json.find("\"crosspromo_ads\":0"), std::string::npos) << json;
  fs::remove_all(data);
  fs::remove(data.string() + ".out");
}

// A failed rewarded video is reported only when the connectivity probe answers: the player
// points it at the ad server's banner page, and without a server at a closed port.
TEST(CrossPromoPlay, AFailedVideoIsReportedOnlyWithAnAdServerToProbe) {
  const fs::path data = fs::temp_directory_path() / ("overtake-adfail-" + std::to_string(::getpid()));
  ServerProcess server(data.string() + ".requests");
  ASSERT_GT(server.Port(), 0);
  for (const bool withServer : {true, false}) {
    SCOPED_TRACE(withServer ? "with a server" : "without");
    // A clean folder for both passes, so the second does not start from the progress and cache of
    // the first.
    fs::remove_all(data);
    app::PlayOptions options;
    // Level 2 with this starting value and a held finger ends in a game over, whose continue offer
    // asks for a rewarded video; the ads policy then makes that video fail.
    options.level = 2;
    options.randomSeed = 1;
    options.input = app::InputMode::Hold;
    options.gameOver = app::GameOverPolicy::Continue;
    options.video = app::VideoPolicy::Watch;
    options.ads = app::AdsPolicy::Fail;
    options.dataFolder = data.string();
    if (withServer) options.adServer = server.BaseUrl();
    const std::string out = PlayInChild(options, data.string() + ".out");
    ASSERT_NE(out.find("ad rewarded failed CONTINUE"), std::string::npos) << out;
    // The failed video is printed in both passes, while the analytics line must be present exactly
    // when the server's address was given.
    EXPECT_EQ(out.find("analytics ad_fail ad_type=rewarded ad_location=CONTINUE") != std::string::npos, withServer) << out;
  }
  EXPECT_GE(CountLines(data.string() + ".requests", "GET /assets/banner.html"), 1u);
  fs::remove_all(data);
  fs::remove(data.string() + ".out");
  fs::remove(data.string() + ".requests");
}

}  // namespace
