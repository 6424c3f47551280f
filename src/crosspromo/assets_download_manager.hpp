#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "src/crosspromo/ad_data.hpp"

namespace crosspromo {

// The download manager's record of one remote file.
struct AssetRequest {
  std::string remoteUrl;
  std::string localUrl;  // empty until downloaded
  bool isContent = false;
  bool isBeingDownloaded = false;
  bool hasFailed = false;
  std::vector<std::shared_ptr<AdData>> elements;  // the ads waiting for the file
};

// How a file is fetched into the temporary cache: `succeeded(url, absolutePath)` or
// `failed(url)`, exactly one of them, on the main thread (possibly inside the call).
using TemporaryResourceDownload = std::function<void(const std::string& url,
                                                     std::function<void(const std::string& url, const std::string& path)> succeeded,
                                                     std::function<void(const std::string& url)> failed)>;

// The service-wide download queue of ad files. Each remote address is fetched once per run
// through the temporary cache and its local path handed to every ad that needs it; at most
// `MaximumActiveDownloads` run at once, the lowest priority value first (earliest first
// among equals).
//
// - Asking again for a waiting file halves its priority, so shared files move to the front.
// - A file that failed is marked so: ads needing it stay not ready for the run, and the
//   queues pass over it instead of waiting on it.
// - `StopAllDownloads` drops the waiting requests and forgets waiting and failed files, so a
//   later start fetches them again; running downloads finish.
// - Addresses the remote-URL policy refuses fail at once.
//
// The request lock is recursive: a cached file succeeds inside the fetch call, which
// re-enters the lock. Main thread only, as are the callbacks.
class AssetsDownloadManager {
 public:
  AssetsDownloadManager();
  AssetsDownloadManager(const AssetsDownloadManager&) = delete;
  AssetsDownloadManager& operator=(const AssetsDownloadManager&) = delete;

  void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element, double priority);
  // True when a request for `remoteUrl` waits in the priority queue.
  [[nodiscard]] bool IsQueued(const std::string& remoteUrl) const;
  // True when the file of `remoteUrl` failed in this run.
  [[nodiscard]] bool HasFailed(const std::string& remoteUrl) const;
  void StopAllDownloads();

  [[nodiscard]] int MaximumActiveDownloads() const { return maximumActiveDownloads_; }
  void SetMaximumActiveDownloads(int value) { maximumActiveDownloads_ = value; }
  [[nodiscard]] int ActiveDownloads() const { return activeDownloads_; }
  // The priority of a waiting request (tests), or a negative value when none waits.
  [[nodiscard]] double QueuedPriority(const std::string& remoteUrl) const;

  // The fetch used for every file; without one a dequeued request holds its slot and never
  // starts.
  void SetDownloader(TemporaryResourceDownload downloader) { downloader_ = std::move(downloader); }
  [[nodiscard]] bool HasDownloader() const { return static_cast<bool>(downloader_); }

 private:
  struct Waiting {
    std::shared_ptr<AssetRequest> request;
    double priority;
    std::uint64_t order;
  };

  void ProcessNextQueueElement();
  void OnSucceeded(const std::string& url, const std::string& path);
  void OnFailed(const std::string& url);
  static void Store(AdData& element, bool isContent, const std::string& path);

  mutable std::recursive_mutex requestLock_;
  std::map<std::string, std::shared_ptr<AssetRequest>> requests_;
  std::vector<Waiting> queue_;
  std::uint64_t nextOrder_ = 0;
  int activeDownloads_ = 0;
  int maximumActiveDownloads_ = 3;
  TemporaryResourceDownload downloader_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace crosspromo
