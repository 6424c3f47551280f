/*
 * Keeps one record per remote address, a list of waiting requests and a count of running
 * downloads. A request enters through `QueueAssetDownload`; `ProcessNextQueueElement` takes the
 * best waiting one and calls the downloader, and `OnSucceeded` or `OnFailed` frees the slot and
 * tries the next. A success writes the path into each `AdData` registered for the address, which
 * is how the ad queues learn that a file is there.
 */
#include "src/crosspromo/assets_download_manager.hpp"

#include <algorithm>

#include "src/framework/io/remote_url_policy.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

AssetsDownloadManager::AssetsDownloadManager() = default;

void AssetsDownloadManager::Store(AdData& element, bool isContent, const std::string& path) {
  if (isContent) {
    element.localContentAssetUrl = path;
  } else {
    element.localHostAssetUrl = path;
  }
}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                                               double priority) {
  {
    std::lock_guard lock(requestLock_);
    auto found = requests_.find(remoteUrl);
    if (found != requests_.end()) {
      AssetRequest& request = *found->second;
      // An ad is listed once, however often it asks.
      if (std::find(request.elements.begin(), request.elements.end(), element) == request.elements.end())
        request.elements.push_back(element);
      // A finished file hands over its path at once; a failed one only gains a listed ad and isn't
      // fetched again.
      if (!request.localUrl.empty()) {
        Store(*element, isContent, request.localUrl);
      } else if (!request.isBeingDownloaded && !request.hasFailed) {
        // A waiting 2.0 asked for again with 2.0 becomes 1.0, and after another such request 0.5.
        for (Waiting& waiting : queue_)
          if (waiting.request == found->second) waiting.priority = std::min(waiting.priority * 0.5, priority * 0.5);
      }
    } else {
      auto request = std::make_shared<AssetRequest>();
      request->remoteUrl = remoteUrl;
      request->isContent = isContent;
      request->elements.push_back(element);
      requests_.emplace(remoteUrl, request);
      queue_.push_back(Waiting{request, priority, nextOrder_++});
    }
    ProcessNextQueueElement();
  }
}

bool AssetsDownloadManager::IsQueued(const std::string& remoteUrl) const {
  std::lock_guard lock(requestLock_);
  return std::any_of(queue_.begin(), queue_.end(), [&](const Waiting& waiting) { return waiting.request->remoteUrl == remoteUrl; });
}

bool AssetsDownloadManager::HasFailed(const std::string& remoteUrl) const {
  std::lock_guard lock(requestLock_);
  auto found = requests_.find(remoteUrl);
  return found != requests_.end() && found->second->hasFailed;
}

double AssetsDownloadManager::QueuedPriority(const std::string& remoteUrl) const {
  std::lock_guard lock(requestLock_);
  for (const Waiting& waiting : queue_)
    if (waiting.request->remoteUrl == remoteUrl) return waiting.priority;
  return -1.0;
}

void AssetsDownloadManager::StopAllDownloads() {
  std::lock_guard lock(requestLock_);
  queue_.clear();
  for (auto it = requests_.begin(); it != requests_.end();) {
    const AssetRequest& request = *it->second;
    // Running requests stay so that their callbacks find the record, and finished ones so that
    // their path can be reused. The active count isn't reset, because running downloads still
    // lower it when they end.
    const bool keep = request.isBeingDownloaded || !request.localUrl.empty();
    it = keep ? std::next(it) : requests_.erase(it);
  }
}

void AssetsDownloadManager::ProcessNextQueueElement() {
  std::shared_ptr<AssetRequest> request;
  {
    std::lock_guard lock(requestLock_);
    if (activeDownloads_ >= maximumActiveDownloads_ || queue_.empty()) return;
    // The slot is taken before the address check, since `OnFailed` gives it back for refused
    // addresses too.
    ++activeDownloads_;
    // With (priority, order) of (2.0, 0), (1.0, 1) and (1.0, 2), the second is taken.
    auto front = std::min_element(queue_.begin(), queue_.end(), [](const Waiting& a, const Waiting& b) {
      return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
    });
    request = front->request;
    queue_.erase(front);
    request->isBeingDownloaded = true;

    if (!framework::IsAllowedRemoteUrl(request->remoteUrl)) {
      Log::WarningFormat("[CP] Refusing to download asset from {0}: only https addresses (or http on this machine) are allowed.",
                         request->remoteUrl);
      // `OnFailed` goes on to the next waiting request, so a run of refused addresses is worked
      // off by recursion under this lock.
      OnFailed(request->remoteUrl);
      return;
    }
    if (!downloader_) return;  // no assets service: the slot stays taken
    // The lambdas capture `this`; `alive_` dies with the manager, so a callback arriving later
    // does nothing.
    std::weak_ptr<int> alive = alive_;
    downloader_(
        request->remoteUrl,
        [this, alive](const std::string& url, const std::string& path) {
          if (!alive.expired()) OnSucceeded(url, path);
        },
        [this, alive](const std::string& url) {
          if (!alive.expired()) OnFailed(url);
        });
  }
}

void AssetsDownloadManager::OnSucceeded(const std::string& url, const std::string& path) {
  Log::InfoFormat("[CP] Received asset {0} {1}", url, path);
  {
    std::lock_guard lock(requestLock_);
    auto found = requests_.find(url);
    if (found == requests_.end()) {
      // Even without a record the slot is given back below.
      Log::WarningFormat("[CP] Could not find matching request for url {0}", url);
    } else {
      AssetRequest& request = *found->second;
      request.localUrl = path;
      request.isBeingDownloaded = false;
      for (const auto& element : request.elements) Store(*element, request.isContent, path);
    }
  }
  --activeDownloads_;
  ProcessNextQueueElement();
}

void AssetsDownloadManager::OnFailed(const std::string& url) {
  {
    std::lock_guard lock(requestLock_);
    --activeDownloads_;
    auto found = requests_.find(url);
    if (found != requests_.end()) {
      found->second->isBeingDownloaded = false;
      // The record stays, so `HasFailed` can report it until `StopAllDownloads` erases it.
      found->second->hasFailed = true;
    }
  }
  Log::ErrorFormat("[CP] Could not download asset {0}", url);
  ProcessNextQueueElement();
}

}  // namespace crosspromo
