/*
 * Checks which ad a queue offers and which files the download manager fetches, with a scripted
 * downloader in place of the network. Requests travel from the queue or the test through the
 * manager to the downloader, which holds the callbacks until the test calls Succeed or Fail. A
 * success then puts the local path into the waiting ads, which is what makes them ready to be
 * offered. The fixture installs the downloader before a test body runs, so each fetch is visible
 * in one list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "platform/package_manager/installed_apps.hpp"
#include "src/crosspromo/ad_queue.hpp"
#include "src/crosspromo/assets_download_manager.hpp"
#include "src/crosspromo/cross_promo_service.hpp"

namespace crosspromo {
namespace {

// A download stand-in that records each fetch and is answered by the test (or at once for the
// files it already "has").
class ScriptedDownloads {
 public:
  // One unanswered download; the callbacks are kept so that the test decides when and how it ends.
  struct Fetch {
    std::string url;
    std::function<void(const std::string&, const std::string&)> succeeded;
    std::function<void(const std::string&)> failed;
  };

  // The returned function captures this object by pointer, so the object must stay in place while
  // the manager may still call it.
  TemporaryResourceDownload Downloader() {
    return [this](const std::string& url, auto succeeded, auto failed) {
      // Recorded before the cache check, so files answered at once are listed too.
      fetched.push_back(url);
      if (cached.count(url) != 0) {
        succeeded(url, "/cache/" + url);
        return;
      }
      running.push_back(Fetch{url, std::move(succeeded), std::move(failed)});
    };
  }
  void Succeed(const std::string& url) { Answer(url, true); }
  void Fail(const std::string& url) { Answer(url, false); }

  std::vector<std::string> fetched;
  std::vector<Fetch> running;
  std::set<std::string> cached;

 private:
  // Answers the first running fetch of the address. The entry is moved out and erased before its
  // callback runs, because that callback can start the next download, and the push onto the same
  // vector could invalidate the iterator.
  void Answer(const std::string& url, bool success) {
    for (auto it = running.begin(); it != running.end(); ++it) {
      if (it->url != url) continue;
      Fetch fetch = std::move(*it);
      running.erase(it);
      if (success) {
        fetch.succeeded(url, "/cache/" + url);
      } else {
        fetch.failed(url);
      }
      return;
    }
    // This is a non-fatal failure, so the test goes on and its later checks are reported as well.
    ADD_FAILURE() << "no running fetch of " << url;
  }
};

// The identifier doubles as the name. Local paths are not set here; a test sets them directly, or
// lets a download do so, to make the ad ready.
std::shared_ptr<AdData> Ad(const std::string& id, const std::string& content, const std::string& host = {}) {
  auto ad = std::make_shared<AdData>();
  ad->internalIdentifier = id;
  ad->name = id;
  ad->remoteContentAssetUrl = content;
  ad->remoteHostAssetUrl = host;
  return ad;
}

class AdQueueTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so fetches_ can be used although it is declared
  // last.
  AdQueueTest() { downloads().SetDownloader(fetches_.Downloader()); }
  AssetsDownloadManager& downloads() { return service_.AssetsDownloadManager(); }
  // Ads are shared, so a test can keep its own pointer and change an ad's local path after the
  // queue holds it.
  std::unique_ptr<AdQueue> MakeQueue(std::vector<std::shared_ptr<AdData>> ads) {
    auto queue = std::make_unique<AdQueue>("default", service_);
    queue->queue = std::move(ads);
    return queue;
  }

  engine::Engine engine_;
  CrossPromoService service_;
  ScriptedDownloads fetches_;
};

TEST_F(AdQueueTest, RoundRobinOffersTheAdThatWasNotReadyFirstAndOnlyImpressionsMoveOn) {
  auto a = Ad("a", "https://cdn/a.mp4");
  auto b = Ad("b", "https://cdn/b.mp4");
  auto c = Ad("c", "https://cdn/c.mp4");
  a->localContentAssetUrl = "/cache/a";
  c->localContentAssetUrl = "/cache/c";
  auto queue = MakeQueue({a, b, c});
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), a);
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), a) << "returning an ad does not move the index";
  queue->Advance();
  // Advance moved from a to b at index 1. Since b has no local file, its index is remembered and c
  // is returned instead.
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), c) << "b is still downloading";
  EXPECT_EQ(queue->notReadyElements, std::vector<int>{1});
  b->localContentAssetUrl = "/cache/b";
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), b) << "the ad that became ready comes first";
  EXPECT_TRUE(queue->notReadyElements.empty());
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), c);
  queue->Advance();
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), a) << "wraps after the last";
  // Only the first argument differs from the calls above; it demands a local host page in addition
  // to the content.
  EXPECT_EQ(queue->GetNextReadyQueueElement(true, true), nullptr) << "no ad has a host page";
  auto empty = MakeQueue({});
  EXPECT_EQ(empty->GetNextReadyQueueElement(false, true), nullptr);
  EXPECT_EQ(empty->currentAdIndex, 0);
}

TEST_F(AdQueueTest, ASharedFileIsFetchedOnceAndPrioritiesHalve) {
  // With no slot available, requests stay queued and their priorities can be read.
  downloads().SetMaximumActiveDownloads(0);  // everything waits
  auto a = Ad("a", "https://cdn/shared.mp4");
  auto b = Ad("b", "https://cdn/shared.mp4");
  downloads().QueueAssetDownload("https://cdn/shared.mp4", true, a, 2);
  EXPECT_DOUBLE_EQ(downloads().QueuedPriority("https://cdn/shared.mp4"), 2.0);
  downloads().QueueAssetDownload("https://cdn/shared.mp4", true, b, 2);
  EXPECT_DOUBLE_EQ(downloads().QueuedPriority("https://cdn/shared.mp4"), 1.0);
  // Repeating the request for the same ad halves the value again: 2, then 1, then 0.5. The lower
  // number is served first.
  downloads().QueueAssetDownload("https://cdn/shared.mp4", true, b, 2);
  EXPECT_DOUBLE_EQ(downloads().QueuedPriority("https://cdn/shared.mp4"), 0.5);

  downloads().SetMaximumActiveDownloads(3);
  downloads().QueueAssetDownload("https://cdn/other.mp4", true, Ad("c", "https://cdn/other.mp4"), 2);
  // Two slots are still free, yet only one fetch is expected: the queue call starts a single
  // download, 0.5 ahead of 2, and the other file starts when that one finishes.
  ASSERT_EQ(fetches_.fetched, std::vector<std::string>{"https://cdn/shared.mp4"}) << "the halved request goes first, once";
  fetches_.Succeed("https://cdn/shared.mp4");
  EXPECT_EQ(fetches_.fetched.back(), "https://cdn/other.mp4");
  EXPECT_EQ(a->localContentAssetUrl, "/cache/https://cdn/shared.mp4");
  // One fetch fills in both ads that asked for the file.
  EXPECT_EQ(b->localContentAssetUrl, a->localContentAssetUrl);
}

TEST_F(AdQueueTest, AtMostTheLimitRunsAtOnce) {
  for (const char* name : {"1", "2", "3", "4"}) {
    const std::string url = std::string("https://cdn/") + name + ".mp4";
    downloads().QueueAssetDownload(url, true, Ad(name, url), 2);
  }
  // No limit is set in this test, so three is the manager's default.
  EXPECT_EQ(fetches_.fetched.size(), 3u);
  EXPECT_EQ(downloads().ActiveDownloads(), 3);
  EXPECT_TRUE(downloads().IsQueued("https://cdn/4.mp4"));
  // A failure must free its slot just as a success does, or the fourth file would wait for ever.
  fetches_.Fail("https://cdn/2.mp4");
  ASSERT_EQ(fetches_.fetched.size(), 4u);
  EXPECT_EQ(fetches_.fetched.back(), "https://cdn/4.mp4");
}

TEST_F(AdQueueTest, ACachedFileAnswersInsideTheCallWithoutDeadlock) {
  fetches_.cached = {"https://cdn/a.mp4", "https://cdn/a.html"};
  auto a = Ad("a", "https://cdn/a.mp4", "https://cdn/a.html");
  auto queue = MakeQueue({a, Ad("b", "https://cdn/b.mp4")});
  // Both files of the first ad are answered while the manager is still inside its call to the
  // downloader. A non-recursive lock held across that call would block in the callback.
  queue->StartDownloadingAssets(1);
  EXPECT_EQ(a->localContentAssetUrl, "/cache/https://cdn/a.mp4");
  EXPECT_EQ(a->localHostAssetUrl, "/cache/https://cdn/a.html");
  // The active count must return to zero even when the answer arrives before the downloader
  // returns.
  EXPECT_EQ(downloads().ActiveDownloads(), 0);
  EXPECT_EQ(queue->GetNextReadyQueueElement(true, true), a);
}

TEST_F(AdQueueTest, AnInstalledAppIsNeverOfferedNorFetched) {
  platform::InstalledApps::Of(engine_).Install("installed");
  auto installed = Ad("installed", "https://cdn/i.mp4");
  auto other = Ad("other", "https://cdn/o.mp4");
  // The local file makes this ad ready, so only the installed check can keep it from being
  // offered.
  installed->localContentAssetUrl = "/cache/i";
  auto queue = MakeQueue({installed, other});
  queue->StartDownloadingAssets(2);
  EXPECT_EQ(fetches_.fetched, std::vector<std::string>{"https://cdn/o.mp4"});
  // The other ad is no candidate either, because its fetch was never answered.
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), nullptr);
  platform::InstalledApps::Of(engine_).failing = true;
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), installed) << "a failing package manager counts as not installed";
}

// A failed file used to stay "running" for ever: the first ad kept re-queuing it, so no later
// ad was ever prefetched, and its element list grew on every call.
TEST_F(AdQueueTest, AFailedFileIsPassedOverSoLaterAdsStillPrefetch) {
  auto broken = Ad("broken", "https://cdn/broken.mp4");
  auto fine = Ad("fine", "https://cdn/fine.mp4");
  auto queue = MakeQueue({broken, fine});
  queue->StartDownloadingAssets(1);
  fetches_.Fail("https://cdn/broken.mp4");
  EXPECT_TRUE(downloads().HasFailed("https://cdn/broken.mp4"));
  // Two steps in a queue of two come back to the start. Advancing also prefetches: the second file
  // is fetched without another explicit start, and the broken one is not tried again.
  queue->Advance();
  queue->Advance();
  EXPECT_EQ(fetches_.fetched, (std::vector<std::string>{"https://cdn/broken.mp4", "https://cdn/fine.mp4"}));
  fetches_.Succeed("https://cdn/fine.mp4");
  EXPECT_EQ(queue->GetNextReadyQueueElement(false, true), fine);
}

// Waiting and failed files used to stay in the request table after a stop, so a restart
// found them "known" and never fetched them again.
TEST_F(AdQueueTest, AfterAStopWaitingAndFailedFilesAreFetchedAgain) {
  // A single slot keeps the third file waiting behind the running one.
  downloads().SetMaximumActiveDownloads(1);
  downloads().QueueAssetDownload("https://cdn/failed.mp4", true, Ad("f", "https://cdn/failed.mp4"), 2);
  fetches_.Fail("https://cdn/failed.mp4");
  downloads().QueueAssetDownload("https://cdn/running.mp4", true, Ad("r", "https://cdn/running.mp4"), 2);
  downloads().QueueAssetDownload("https://cdn/waiting.mp4", true, Ad("w", "https://cdn/waiting.mp4"), 2);
  downloads().StopAllDownloads();
  EXPECT_FALSE(downloads().IsQueued("https://cdn/waiting.mp4"));
  fetches_.Succeed("https://cdn/running.mp4");  // running downloads finish
  // Clearing the history leaves only the fetches made after the stop for the final comparison.
  fetches_.fetched.clear();
  auto again = Ad("w2", "https://cdn/waiting.mp4");
  downloads().QueueAssetDownload("https://cdn/waiting.mp4", true, again, 2);
  // Must be answered before the next request, since the only slot has to be free for the failed
  // file to start.
  fetches_.Succeed("https://cdn/waiting.mp4");
  downloads().QueueAssetDownload("https://cdn/failed.mp4", true, Ad("f2", "https://cdn/failed.mp4"), 2);
  auto done = Ad("r2", "https://cdn/running.mp4");
  // The failed file's new fetch still holds the slot, so the path can only come from the earlier
  // finished download.
  downloads().QueueAssetDownload("https://cdn/running.mp4", true, done, 2);
  EXPECT_EQ(fetches_.fetched, (std::vector<std::string>{"https://cdn/waiting.mp4", "https://cdn/failed.mp4"}));
  EXPECT_EQ(again->localContentAssetUrl, "/cache/https://cdn/waiting.mp4");
  EXPECT_EQ(done->localContentAssetUrl, "/cache/https://cdn/running.mp4") << "a finished file is reused at once";
}

TEST_F(AdQueueTest, OnlyHttpsOrLoopbackAddressesAreFetched) {
  // Each entry breaks the rule differently: a local file, plain HTTP to a remote host, another
  // scheme, a control character, and no scheme at all.
  const char* refused[] = {"file:///etc/passwd", "http://cdn.example.com/a.mp4", "ftp://cdn/a.mp4", "https://cdn/a\x01.mp4", "relative/a.mp4"};
  for (const char* url : refused) downloads().QueueAssetDownload(url, true, Ad("x", url), 2);
  // Five refusals come first, more than the default three slots, so this fetch also shows that a
  // refused address takes no slot.
  downloads().QueueAssetDownload("http://127.0.0.1:9/a.mp4", true, Ad("l", "http://127.0.0.1:9/a.mp4"), 2);
  EXPECT_EQ(fetches_.fetched, std::vector<std::string>{"http://127.0.0.1:9/a.mp4"});
  for (const char* url : refused) EXPECT_TRUE(downloads().HasFailed(url)) << url;
}

}  // namespace
}  // namespace crosspromo
