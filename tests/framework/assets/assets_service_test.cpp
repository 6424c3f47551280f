/*
 * Exercises the assets service end to end, with a loopback HTTP server as the source and a scratch
 * folder as the disk. Each cached data file has a JSON record with the extension ".meta" beside
 * it; downloads by url live under "Temp", configured resources under "AssetBundles". Starting the
 * service also cleans the cache, so tests about cleaning lay out their files first and start
 * afterwards. Downloads finish in the background and their callbacks are delivered when the test
 * pumps the main-thread queue. Results are judged by files, server hit counts, log lines and the
 * answered request.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "src/framework/assets/asset_request.hpp"
#include "src/framework/assets/assets_cache.hpp"
#include "src/framework/assets/assets_request_status_code.hpp"
#include "src/framework/assets/assets_service.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/io/application.hpp"
#include "src/framework/io/file_downloader_status_code.hpp"
#include "src/framework/threading/thread_utility.hpp"
#include "framework/support/loopback_server.hpp"
#include "framework/support/scratch_folder.hpp"
#include "framework/support/throw_exceptions_scope.hpp"

namespace framework {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened yields an empty string, so comparing with non-empty content also
// proves that the file exists.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the missing parent folders and replaces existing content. The stream is a temporary, so
// the data is flushed and the file closed by the end of the statement.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Makes a file look unused for the given time, so retention can be tested without waiting.
void SetLastAccess(const std::filesystem::path& path, std::chrono::system_clock::duration ago) {
  const auto when = std::chrono::system_clock::now() - ago;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch());
  // The first entry is the access time and the second the modification time; `UTIME_OMIT` leaves
  // the latter untouched, so a test changes nothing but the last use.
  const timespec times[2] = {{static_cast<time_t>(seconds.count()), 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The outcome of one download, on the main thread.
struct Answer {
  // Kept apart from `success` so that a timeout (both false) differs from a failure that was
  // answered (`done` true, `success` false).
  bool done = false;
  bool success = false;
  // Can be null even after an answer: an empty url fails without a request. Check it before
  // reading the error text.
  std::shared_ptr<IAssetFileDownloadRequest> request;
};

class AssetsServiceTest : public ::testing::Test {
 protected:
  AssetsServiceTest() {
    // Makes the test's thread the main thread, the one on which `Wait` later pumps the callbacks.
    ThreadUtility::SetMainThreadId();
    // Points every application folder into the scratch folder, so the cache under test starts
    // empty and vanishes with the fixture.
    Application::SetRuntimeValues(folder_ / "data", folder_ / "persistent", folder_ / "cache", folder_ / "streaming", true);
    server_.Serve("/ads/clip.mp4", "first video", "video/mp4");
    server_.Serve("/page", "<html>hi</html>", "text/html; charset=utf-8");
    server_.Serve("/bundles/level.bin", "bundle bytes", "application/octet-stream");
    server_.Serve("/missing", "nope", "text/plain", 404);
    server_.Start();
  }
  ~AssetsServiceTest() override {
    // Some tests never start the service, and one deinitialises it itself, so both conditions are
    // needed. Remaining callbacks are drained afterwards, while the members they may touch still
    // exist.
    if (service_ && service_->IsInitialized()) service_->Deinitialize();
    ThreadUtility::InvokeAwaitingCallbacks();
    ConfigTools::ResetConfigCache();
  }

  // Wraps the node as the "CoreAssets" section, so the default gives `{"CoreAssets": {}}`. The
  // configuration has to be cached before `Initialize` runs. A second call replaces the service
  // object, so deinitialise the old one first, as the last-access test does.
  void Start(const std::string& node = "{}") {
    ConfigTools::SetCachedConfig(ConfigTools::LoadConfig(std::optional<std::string>(R"({"CoreAssets": )" + node + "}")));
    service_ = std::make_unique<AssetsService>();
    service_->Initialize();
  }

  Answer DownloadTemporary(const std::string& url, std::uint32_t version) {
    // Shared with both callbacks by value: if `Wait` gives up, a late answer still writes to live
    // memory instead of a dead stack frame.
    auto answer = std::make_shared<Answer>();
    service_->DownloadTemporaryResource(
        url, version, {},
        [answer](const std::shared_ptr<IAssetFileDownloadRequest>& request) { *answer = {true, true, request}; },
        [answer](const std::shared_ptr<IAssetFileDownloadRequest>& request) { *answer = {true, false, request}; });
    Wait(*answer);
    return *answer;
  }

  // Pumps the queue until the answer arrives or ten seconds pass. It does not fail the test on a
  // timeout, so callers have to check `done` or `success`. An answer already given returns at once
  // without pumping.
  static void Wait(const Answer& answer) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!answer.done && std::chrono::steady_clock::now() < deadline) {
      ThreadUtility::InvokeAwaitingCallbacks();
      std::this_thread::sleep_for(2ms);
    }
  }

  // Turns a cache-relative path such as "Temp/a_1.mp4" into its place on disk.
  std::filesystem::path Persistent(const std::string& relative) const { return folder_.Path() / "persistent" / relative; }

  testing::ScratchFolder folder_;
  testing::LoopbackServer server_;
  // Declared last and so destroyed first, before the server and the folder it works with.
  std::unique_ptr<AssetsService> service_;
};

TEST_F(AssetsServiceTest, CachesATemporaryVideoWithItsRecordAndAnswersFromTheCache) {
  Start();
  const std::string url = server_.Url("/ads/clip.mp4");
  // The save path has no extension. The cache adds one from the content type once the download is
  // done, here ".mp4", and puts the record at the same path plus ".meta".
  const std::string path = AssetsCache::TemporaryPath(url);
  Answer first = DownloadTemporary(url, 1);
  ASSERT_TRUE(first.success) << (first.request ? first.request->Error() : "");
  EXPECT_EQ(first.request->FileUrl(), url);
  EXPECT_EQ(first.request->DestinationPath(), Persistent(path + ".mp4").string());
  EXPECT_EQ(ReadFile(Persistent(path + ".mp4")), "first video");
  // The record is compared byte for byte, so a change in member order or spacing fails here as
  // well.
  EXPECT_EQ(ReadFile(Persistent(path + ".meta")), R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})");
  EXPECT_FALSE(std::filesystem::exists(Persistent(path))) << "the bare data file was renamed";
  EXPECT_EQ(service_->GetCachedTemporaryResourcePath(url), Persistent(path + ".mp4").string());

  // A second call answers at once, with no request to the server.
  bool answered = false;
  // Capturing by reference and skipping `Wait` are fine because a cache hit answers inside the
  // call.
  service_->DownloadTemporaryResource(
      url, 1, {},
      [&](const std::shared_ptr<IAssetFileDownloadRequest>& request) {
        answered = true;
        EXPECT_EQ(request->DestinationPath(), Persistent(path + ".mp4").string());
        EXPECT_TRUE(request->IsDone());
      },
      {});
  EXPECT_TRUE(answered);
  EXPECT_EQ(server_.Hits("/ads/clip.mp4"), 1);

  // Version 2 downloads again and replaces the content.
  WriteFile(Persistent(path + ".mp4"), "stale");
  Answer second = DownloadTemporary(url, 2);
  ASSERT_TRUE(second.success);
  EXPECT_EQ(server_.Hits("/ads/clip.mp4"), 2);
  EXPECT_EQ(ReadFile(Persistent(path + ".mp4")), "first video");
  // Replacing a file that already carries its extension must not append it a second time.
  EXPECT_FALSE(std::filesystem::exists(Persistent(path + ".mp4.mp4")));
  EXPECT_TRUE(service_->IsTemporaryResourceUpToDate(url, 2));
}

// Retention counts from the last use: a file answered from the cache is not cleaned as stale.
TEST_F(AssetsServiceTest, ACacheHitRefreshesTheLastAccessSoTheNextStartKeepsTheFile) {
  Start();
  const std::string url = server_.Url("/ads/clip.mp4");
  ASSERT_TRUE(DownloadTemporary(url, 1).success);
  const std::filesystem::path data = Persistent(AssetsCache::TemporaryPath(url) + ".mp4");
  // Eight days is past the retention limit: the start-up test below sees such a file removed and
  // one of six days kept.
  SetLastAccess(data, 8 * 24h);
  // This hit is what renews the access time. Without the renewal, the restart below would remove
  // the file.
  ASSERT_TRUE(DownloadTemporary(url, 1).success);
  EXPECT_EQ(server_.Hits("/ads/clip.mp4"), 1) << "answered from the cache";
  service_->Deinitialize();
  Start();
  EXPECT_TRUE(std::filesystem::exists(data));
  EXPECT_TRUE(service_->IsTemporaryResourceUpToDate(url, 1));
}

TEST_F(AssetsServiceTest, AContentTypeWithParametersGivesNoExtensionAndFailuresLeaveNothing) {
  Start();
  // The extension lookup takes the content type as a whole, so "text/html; charset=utf-8" finds
  // none and the data file keeps its bare path.
  Answer page = DownloadTemporary(server_.Url("/page"), 1);
  ASSERT_TRUE(page.success);
  const std::string path = AssetsCache::TemporaryPath(server_.Url("/page"));
  EXPECT_EQ(ReadFile(Persistent(path)), "<html>hi</html>");
  EXPECT_EQ(ReadFile(Persistent(path + ".meta")),
            R"({"fileVersion":1,"mimeType":"text/html; charset=utf-8","fileExtension":""})");

  // A 404 reply has a body, "nope", but it must not end up as a cached file.
  Answer missing = DownloadTemporary(server_.Url("/missing"), 1);
  ASSERT_TRUE(missing.done);
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(missing.request->StatusCode(), AssetsRequestStatusCode::BadWebRequest);
  EXPECT_FALSE(std::filesystem::exists(Persistent(AssetsCache::TemporaryPath(server_.Url("/missing")))));

  engine::LogCapture capture;
  Answer empty = DownloadTemporary("", 1);
  // The request is null here, so this answer has no status code to compare; the log line carries
  // the reason.
  EXPECT_TRUE(empty.done && !empty.success && empty.request == nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Invalid url ``."));
}

TEST(AssetsCache, TemporaryNamesStayInsideTheCache) {
  struct Row {
    const char* url;
    const char* name;  // the part before "_<hash>"
  };
  // The name is the last path segment without query, fragment, extension and unwanted characters.
  // Percent escapes are not decoded: "..%2F..%2Fetc%2Fpasswd" is cut at its last dot to "..%2F."
  // and then loses the percent sign, giving "..2F.". A backslash also separates segments, an
  // overlong name is shortened, and a name may end up empty, leaving just the underscore and the
  // hash.
  const Row rows[] = {
      {"https://cdn.example.com/ads/clip.mp4?session=1#top", "clip"},
      {"https://cdn.example.com/a/..%2F..%2Fetc%2Fpasswd", "..2F."},
      {"https://cdn.example.com/a\\b\\evil.html", "evil"},
      {"https://cdn.example.com/..", ""},
      {"https://cdn.example.com/name%00with\x01" "control:*chars.png", "name00withcontrolchars"},
      {"https://cdn.example.com/", ""},
      {"https://cdn.example.com/x/" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.mp4",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    const std::string path = AssetsCache::TemporaryPath(row.url);
    const std::string prefix = std::string("Temp/") + row.name + "_";
    ASSERT_EQ(path.substr(0, prefix.size()), prefix);
    const std::string hash = path.substr(prefix.size());
    EXPECT_FALSE(hash.empty());
    EXPECT_EQ(hash.find_first_not_of("0123456789"), std::string::npos) << "an unsigned number";
    // Position 5 is just past "Temp/", so the one permitted slash is skipped and another one
    // anywhere later fails.
    EXPECT_EQ(path.find('/', 5), std::string::npos) << "nothing leaves Temp";
  }
  EXPECT_EQ(AssetsCache::TemporaryPath("https://a/x.mp4"), AssetsCache::TemporaryPath("https://a/x.mp4")) << "stable";
  // Both names begin with "x", so the hash must take the host into account to keep the files
  // apart.
  EXPECT_NE(AssetsCache::TemporaryPath("https://a/x.mp4"), AssetsCache::TemporaryPath("https://b/x.mp4"));
}

// Deleting by a data path takes its record along only when the extension is one the cache
// gives; deleting by the bare save path takes the data file its record names.
TEST_F(AssetsServiceTest, DeletingAFileTakesOnlyItsOwnRecord) {
  struct Row {
    const char* deleted;
    std::vector<std::string> files;
    std::vector<std::string> kept;
  };
  const std::string mp4Record = R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
  // All the records name ".mp4". The first row matches it and loses both files; ".bin" is not an
  // extension the cache gives, so that record stays; the last row has no extension, so the record
  // is read to find "Temp/c_1.mp4".
  const Row rows[] = {
      {"Temp/a_1.mp4", {"Temp/a_1.mp4", "Temp/a_1.meta"}, {}},
      {"Temp/b_1.bin", {"Temp/b_1.bin", "Temp/b_1.meta"}, {"Temp/b_1.meta"}},
      {"Temp/c_1", {"Temp/c_1.mp4", "Temp/c_1.meta"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.deleted);
    for (const std::string& file : row.files) WriteFile(Persistent(file), file.ends_with(".meta") ? mp4Record : "data");
    // Works on the folders set by the fixture alone; the service is not started in this test.
    AssetsCache::Delete(row.deleted, false);
    for (const std::string& file : row.files) {
      const bool kept = std::find(row.kept.begin(), row.kept.end(), file) != row.kept.end();
      EXPECT_EQ(std::filesystem::exists(Persistent(file)), kept) << file;
    }
  }
}

// A configured path that climbs out of the cache is refused; the file it names stays where it is.
TEST_F(AssetsServiceTest, AConfiguredPathCannotReachOutsideTheCache) {
  const std::filesystem::path outside = folder_.Path() / "outside" / "level.bin";
  WriteFile(outside, "not ours");
  // The outside file gets a well-formed record, so it looks like a genuine cached pair and a
  // missing path check could not hide behind an absent record.
  WriteFile(outside.string() + ".meta", R"({"fileVersion":1,"mimeType":"","fileExtension":""})");
  // Seen from persistent/AssetBundles, two steps up lead to the scratch folder, so the configured
  // path names exactly the outside file written above.
  Start(R"({"serverConfig": {"url": ")" + server_.Url("/") + R"("},
      "resources": [{"identifier": "level", "defaultVariant": {"serverRelativePath": "../../outside/level.bin"}}]})");
  engine::LogCapture capture;
  Answer answer;
  service_->DownloadResource(
      "level", std::nullopt, {}, [&](const auto& request) { answer = {true, true, request}; },
      [&](const auto& request) { answer = {true, false, request}; });
  Wait(answer);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "must be relative and stay inside its root folder"));
  EXPECT_EQ(ReadFile(outside), "not ours");
  EXPECT_TRUE(std::filesystem::exists(outside.string() + ".meta"));
  EXPECT_FALSE(std::filesystem::exists(Persistent("AssetBundles/level"))) << "nothing moved in";
}

TEST_F(AssetsServiceTest, StartCleansStaleUndefinedAndCorruptFiles) {
  const std::string fresh = "Temp/fresh_1";
  const std::string stale = "Temp/stale_2";
  const std::string corrupt = "Temp/corrupt_3";
  WriteFile(Persistent(fresh + ".mp4"), "fresh");
  WriteFile(Persistent(fresh + ".meta"), R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})");
  WriteFile(Persistent(stale + ".mp4"), "stale");
  WriteFile(Persistent(stale + ".meta"), R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})");
  WriteFile(Persistent(corrupt), "data");
  // Cut off in the middle of a member name, so it cannot be parsed. Both the record and its data
  // file are expected to go.
  WriteFile(Persistent(corrupt + ".meta"), R"({"fileVersion":1,"mimeTy)");
  // The two ages lie on either side of the retention limit. They are set on the data files, whose
  // last use is what counts, and after writing them.
  SetLastAccess(Persistent(fresh + ".mp4"), 6 * 24h);
  SetLastAccess(Persistent(stale + ".mp4"), 8 * 24h);
  // No configured resource is called "gone", so this pair is undefined whatever its age.
  WriteFile(Persistent("AssetBundles/gone/v1"), "old");
  WriteFile(Persistent("AssetBundles/gone/v1.meta"), R"({"fileVersion":1,"mimeType":"","fileExtension":""})");
  WriteFile(Persistent("AssetBundles/level.mp4"), "kept");
  WriteFile(Persistent("AssetBundles/level.meta"), R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})");

  engine::LogCapture capture;
  // The cleaning happens in here; everything below inspects what it left behind.
  Start(R"({"resources": [{"identifier": "level", "defaultVariant": {"serverRelativePath": "bundles/level.bin"}}]})");
  EXPECT_TRUE(std::filesystem::exists(Persistent(fresh + ".mp4")));
  EXPECT_FALSE(std::filesystem::exists(Persistent(stale + ".mp4")));
  EXPECT_FALSE(std::filesystem::exists(Persistent(stale + ".meta")));
  EXPECT_FALSE(std::filesystem::exists(Persistent(corrupt)));
  EXPECT_FALSE(std::filesystem::exists(Persistent(corrupt + ".meta")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("AssetBundles/gone"))) << "empty folders go";
  EXPECT_TRUE(std::filesystem::exists(Persistent("AssetBundles/level.mp4"))) << "a configured file with its extension stays";
  EXPECT_TRUE(std::filesystem::exists(Persistent("AssetBundles"))) << "the cache roots stay";
  EXPECT_TRUE(std::filesystem::exists(Persistent("Temp")));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Removed undefined assets resource from the cache: AssetBundles/gone/v1"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Removed unused assets temporary file from the cache: Temp/stale_2.mp4"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Temp/corrupt_3.meta"));
  // The configuration states no version, and the kept record of version 1 counts as current.
  EXPECT_TRUE(service_->IsResourceUpToDate("level"));
}

// Records this cache never writes count as corrupt: the pair goes and start-up goes on. Temporary
// files of downloads that a killed process left go too.
TEST_F(AssetsServiceTest, StartRemovesRecordsThisCacheDoesNotWriteAndLeftoverDownloads) {
  // Each entry breaks one rule of the record: the extension must be a plain one with a leading
  // dot, the version a whole number that fits 32 unsigned bits, the type a string, all members
  // present and the whole an object. 4294967296 is one above the largest such number, so a reader
  // that truncated it would see version 0.
  const std::vector<std::pair<std::string, std::string>> records = {
      {"a path in the extension", R"({"fileVersion":1,"mimeType":"text/html","fileExtension":"/../x"})"},
      {"no dot", R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":"mp4"})"},
      {"a space", R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".m p4"})"},
      {"version as text", R"({"fileVersion":"1","mimeType":"video/mp4","fileExtension":".mp4"})"},
      {"negative version", R"({"fileVersion":-1,"mimeType":"video/mp4","fileExtension":".mp4"})"},
      {"version beyond 32 bits", R"({"fileVersion":4294967296,"mimeType":"video/mp4","fileExtension":".mp4"})"},
      {"fractional version", R"({"fileVersion":1.5,"mimeType":"video/mp4","fileExtension":".mp4"})"},
      {"type as number", R"({"fileVersion":1,"mimeType":5,"fileExtension":".mp4"})"},
      {"no extension member", R"({"fileVersion":1,"mimeType":"video/mp4"})"},
      {"an array", R"([1,"video/mp4",".mp4"])"},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string path = "Temp/a_" + std::to_string(i);
    WriteFile(Persistent(path + ".meta"), records[i].second);
    WriteFile(Persistent(path + ".mp4"), "data");
  }
  // The folder has content, so removing it takes a recursive delete; a plain remove fails on a
  // folder that is not empty.
  std::filesystem::create_directories(Persistent("Temp/folder_1.meta/inside"));
  WriteFile(Persistent("Temp/folder_1.mp4"), "data");
  WriteFile(Persistent("Temp/clip_9.Ab12Cd.download"), "half a video");
  // Lies one folder deeper than the one in "Temp", so the search for leftovers must descend into
  // subfolders.
  WriteFile(Persistent("AssetBundles/level/hd.Xy34Zw.download"), "half a bundle");
  // A well-formed pair as a control: the cleaning must not simply empty the folder.
  WriteFile(Persistent("Temp/kept_2.meta"), R"({"fileVersion":3,"mimeType":"image/png","fileExtension":".png"})");
  WriteFile(Persistent("Temp/kept_2.png"), "png");
  // The first record's extension "/../x" appended to "Temp/a_0" would resolve to this file, so its
  // survival shows that the text was not used as a path.
  WriteFile(Persistent("Temp/x"), "someone else's");

  // With throwing enabled, an error reported during cleaning could escape from `Start`. Bad
  // records must be logged as errors and still let the initialisation finish.
  testing::ThrowExceptionsScope throwing(true);  // as the shipped configuration sets it
  engine::LogCapture capture;
  ASSERT_NO_THROW(Start());
  EXPECT_TRUE(service_->IsInitialized());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].first);
    const std::string path = "Temp/a_" + std::to_string(i);
    EXPECT_FALSE(std::filesystem::exists(Persistent(path + ".meta")));
    EXPECT_FALSE(std::filesystem::exists(Persistent(path + ".mp4")));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, path + ".meta"));
  }
  EXPECT_FALSE(std::filesystem::exists(Persistent("Temp/folder_1.meta")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Temp/folder_1.mp4")));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Temp/folder_1.meta"));
  EXPECT_FALSE(std::filesystem::exists(Persistent("Temp/clip_9.Ab12Cd.download")));
  EXPECT_FALSE(std::filesystem::exists(Persistent("AssetBundles/level/hd.Xy34Zw.download")));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Temp/clip_9.Ab12Cd.download"));
  EXPECT_TRUE(std::filesystem::exists(Persistent("Temp/kept_2.png")));
  EXPECT_TRUE(std::filesystem::exists(Persistent("Temp/x"))) << "the record's extension is never followed";
}

// A record that became a folder while the game runs is removed and the file fetched again.
TEST_F(AssetsServiceTest, ARecordThatIsAFolderIsRemovedAndTheFileFetchedAgain) {
  Start();
  const std::string url = server_.Url("/ads/clip.mp4");
  const std::string path = AssetsCache::TemporaryPath(url);
  // Made after `Start`, because the cleaning at start-up would already have removed it.
  std::filesystem::create_directories(Persistent(path + ".meta"));
  engine::LogCapture capture;
  Answer answer = DownloadTemporary(url, 1);
  ASSERT_TRUE(answer.success) << (answer.request ? answer.request->Error() : "");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, path + ".meta"));
  EXPECT_TRUE(std::filesystem::is_regular_file(Persistent(path + ".meta")));
  EXPECT_EQ(ReadFile(Persistent(path + ".mp4")), "first video");
  // The broken record costs one fetch, with no retry.
  EXPECT_EQ(server_.Hits("/ads/clip.mp4"), 1);
}

// The cleaning leaves the temporary file of a download that is running.
TEST_F(AssetsServiceTest, TheCleaningKeepsTheFileOfARunningDownload) {
  testing::LoopbackServer slow;
  std::atomic<bool> release{false};
  // Sends the body in two parts. The first call, at offset 0, writes five bytes and returns; the
  // next one holds the reply open until the test sets `release`, so the download stays unfinished
  // for as long as needed. `Stopping` ends that loop if the server shuts down first.
  slow.Http().Get("/slow.mp4", [&](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("video/mp4", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("half ", 5);
      while (!release && !slow.Stopping()) std::this_thread::sleep_for(1ms);
      sink.write("rest", 4);
      sink.done();
      return true;
    });
  });
  slow.Start();
  Start();
  auto answer = std::make_shared<Answer>();
  service_->DownloadTemporaryResource(
      slow.Url("/slow.mp4"), 1, {},
      [answer](const std::shared_ptr<IAssetFileDownloadRequest>& request) { *answer = {true, true, request}; },
      [answer](const std::shared_ptr<IAssetFileDownloadRequest>& request) { *answer = {true, false, request}; });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::filesystem::path running;
  // The download runs on its own, so the folder is polled until its temporary file shows up. The
  // `error_code` overload gives an empty iteration instead of an exception if the folder does not
  // exist yet.
  while (running.empty() && std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Persistent("Temp"), error))
      if (entry.path().extension() == ".download") running = entry.path();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_FALSE(running.empty());
  // Called directly, as start-up cleaning would call it, while the transfer is held open. A
  // leftover and a running download look alike by name, so the cache has to tell them apart some
  // other way.
  AssetsCache::RemoveLeftoverDownloads(AssetsCache::kTemporaryFolder);
  EXPECT_TRUE(std::filesystem::exists(running));
  release = true;
  Wait(*answer);
  ASSERT_TRUE(answer->success) << (answer->request ? answer->request->Error() : "");
  // The full text proves that the running download could still finish its file after the cleaning.
  EXPECT_EQ(ReadFile(answer->request->DestinationPath()), "half rest");
}

TEST_F(AssetsServiceTest, DownloadsConfiguredVariantsOnceAtATime) {
  // The only variant is listed under "variants" and there is no default one, which the last check
  // depends on. Its relative path begins with a slash and must still be found on the server.
  Start(R"({"serverConfig": {"url": ")" + server_.Url("/") + R"("},
      "resources": [{"identifier": "level", "variants": [{"identifier": "hd", "serverRelativePath": "/bundles/level.bin"}]}]})");
  Answer first;
  Answer second;
  service_->DownloadResource(
      "level", std::string("hd"), {}, [&](const auto& request) { first = {true, true, request}; },
      [&](const auto& request) { first = {true, false, request}; });
  EXPECT_TRUE(service_->IsDownloadingResource("level", std::string("hd")));
  // The refusal comes inside the call, before any waiting, and the first download goes on
  // undisturbed. The empty success callback is allowed.
  service_->DownloadResource("level", std::string("hd"), {}, {}, [&](const auto& request) { second = {true, false, request}; });
  ASSERT_TRUE(second.done) << "a variant already downloading fails at once";
  EXPECT_EQ(second.request->StatusCode(), AssetsRequestStatusCode::AlreadyDownloading);
  EXPECT_EQ(second.request->Error(), "Already downloading the assets resource by another request.");
  Wait(first);
  ASSERT_TRUE(first.success);
  EXPECT_FALSE(service_->IsDownloadingResource("level", std::string("hd")));
  // A variant is stored under its resource's folder by its identifier; this content type gives no
  // extension.
  EXPECT_EQ(ReadFile(Persistent("AssetBundles/level/hd")), "bundle bytes");
  EXPECT_TRUE(service_->IsResourceUpToDate("level", std::string("hd")));

  engine::LogCapture capture;
  // The download is over by now, so there is nothing to cancel and the call only warns.
  service_->CancelDownload("level", std::string("hd"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "There is no asset download request being active for the resource: level with variant hd."));
  // Keeps the error of the next call from being thrown, so that its return value and log line can
  // both be checked.
  testing::ThrowExceptionsScope quiet{false};
  EXPECT_FALSE(service_->IsResourceUpToDate("level")) << "no default variant chosen";
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "None from default variants were found."));
}

TEST(AssetsRequestStatusCode, MapsTheDownloaderStatusesAndHasTexts) {
  struct Row {
    int downloader;
    int asset;
  };
  // Several causes share one code: a timeout counts as an unknown error (1), and an existing file
  // as a failed save (100). The value 77 belongs to no listed status and must fall back to 1 as
  // well.
  const Row rows[] = {{FileDownloaderStatusCode::Success, 0},         {FileDownloaderStatusCode::UnknownError, 1},
                      {FileDownloaderStatusCode::Timeout, 1},         {FileDownloaderStatusCode::FileSaveFailed, 100},
                      {FileDownloaderStatusCode::NoSpaceOnDisk, 101}, {FileDownloaderStatusCode::FileAlreadyExist, 100},
                      {FileDownloaderStatusCode::BadWebRequest, 400}, {FileDownloaderStatusCode::WebRequestCanceled, 401},
                      {FileDownloaderStatusCode::ServerError, 500},   {77, 1}};
  for (const Row& row : rows) EXPECT_EQ(AssetsRequestStatusCode::FromFileDownloaderStatus(row.downloader), row.asset) << row.downloader;
  EXPECT_STREQ(AssetsRequestStatusCode::GetMessage(402), "Already downloading the assets resource by another request.");
  EXPECT_STREQ(AssetsRequestStatusCode::GetMessage(499), "Client closed the request.");
  // A code without a text gives a null pointer and not an empty string, so callers have to check
  // before using it.
  EXPECT_EQ(AssetsRequestStatusCode::GetMessage(3), nullptr);
}

}  // namespace
}  // namespace framework
