/*
 * Picks the next showable ad of one placement and requests files its ads still lack. A pick tests
 * candidates against the required addresses, the service's filter and the local paths, which the
 * download manager writes into the same shared `AdData` objects. Picking and requesting both hold
 * `queueLock_`. `Advance` moves the index on and then requests more files.
 */
#include "src/crosspromo/ad_queue.hpp"

#include <algorithm>

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

bool AdQueue::IsAllowed(const AdData& ad) const {
  AdFilterArgs args;
  args.bundleId = ad.internalIdentifier;
  args.numericId = ad.internalIdentifier;
  args.name = ad.name;
  return service_.CanShowAd(args);
}

bool AdQueue::IsNotReady(int index) const {
  return std::find(notReadyElements.begin(), notReadyElements.end(), index) != notReadyElements.end();
}

bool AdQueue::IsReady(int index, bool requireHost, bool requireContent, bool addToNotReady) {
  const AdData& ad = *queue[static_cast<std::size_t>(index)];
  // An empty address counts as ready in `AdData`, so a required file without one has to be ruled
  // out here.
  if (requireHost && ad.remoteHostAssetUrl.empty()) return false;
  if (requireContent && ad.remoteContentAssetUrl.empty()) return false;
  if (!IsAllowed(ad)) return false;
  if (ad.ContentAssetReady() && ad.HostAssetReady()) return true;
  // Only ads that passed the filter and still lack a file are remembered, each index once.
  if (addToNotReady && !IsNotReady(index)) notReadyElements.push_back(index);
  return false;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
  std::lock_guard lock(queueLock_);
  const int count = static_cast<int>(queue.size());
  if (count == 0) return nullptr;
  // Until one ad is ready, this scan leaves the index and `notReadyElements` untouched. The flag
  // then stays set, so later calls skip the scan, and the walk below can still end in null.
  if (!isAnyAdReady) {
    for (int i = 0; i < count && !isAnyAdReady; ++i) isAnyAdReady = IsReady(i, requireHostContent, requireAssetContent, false);
    if (!isAnyAdReady) return nullptr;
  }
  // `Advance` adds one without wrapping: with three ads, index 2 becomes 3 and returns to 0 here.
  if (currentAdIndex >= count) currentAdIndex = 0;
  for (auto it = notReadyElements.begin(); it != notReadyElements.end(); ++it) {
    const int index = *it;
    if (IsReady(index, requireHostContent, requireAssetContent, false)) {
      notReadyElements.erase(it);
      return queue[static_cast<std::size_t>(index)];
    }
  }
  // One full round at most. With three ads and the index at 1, if ad 1 lacks a file and ad 2 is
  // ready, ad 1 is remembered and the index stops at 2.
  for (int moves = 0; moves < count; ++moves) {
    if (!IsNotReady(currentAdIndex) && IsReady(currentAdIndex, requireHostContent, requireAssetContent, true))
      return queue[static_cast<std::size_t>(currentAdIndex)];
    currentAdIndex = (currentAdIndex + 1) % count;
  }
  return nullptr;
}

void AdQueue::QueueNextAdForDownload() {
  std::lock_guard lock(queueLock_);
  AssetsDownloadManager& downloads = service_.AssetsDownloadManager();
  for (const auto& ad : queue) {
    if (ad->HostAssetReady() && ad->ContentAssetReady()) continue;
    if (!IsAllowed(*ad)) continue;
    // A failed file keeps its ad out for the run; the walk goes on to the next ad.
    const bool contentFailed = !ad->ContentAssetReady() && downloads.HasFailed(ad->remoteContentAssetUrl);
    const bool hostFailed = !ad->HostAssetReady() && downloads.HasFailed(ad->remoteHostAssetUrl);
    if (contentFailed || hostFailed) continue;
    bool queued = false;
    if (!ad->ContentAssetReady() && !downloads.IsQueued(ad->remoteContentAssetUrl)) {
      downloads.QueueAssetDownload(ad->remoteContentAssetUrl, true, ad, 2.0);
      queued = true;
    }
    if (!ad->HostAssetReady() && !downloads.IsQueued(ad->remoteHostAssetUrl)) {
      downloads.QueueAssetDownload(ad->remoteHostAssetUrl, false, ad, 2.0);
      return;
    }
    if (queued) return;
  }
}

void AdQueue::StartDownloadingAssets(int adsDownloadedInAdvance) {
  framework::Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", placementId);
  std::size_t length = 0;
  {
    std::lock_guard lock(queueLock_);
    length = queue.size();
  }
  // The setting is raised to at least zero before the cast, since a negative number would become a
  // huge unsigned one. A setting of 5 with three ads gives three passes.
  const std::size_t passes = std::min(static_cast<std::size_t>(std::max(adsDownloadedInAdvance, 0)), length);
  for (std::size_t i = 0; i < passes; ++i) QueueNextAdForDownload();
}

void AdQueue::Advance() {
  {
    std::lock_guard lock(queueLock_);
    ++currentAdIndex;
  }
  QueueNextAdForDownload();
}

}  // namespace crosspromo
