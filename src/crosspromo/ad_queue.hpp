#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "src/crosspromo/ad_data.hpp"

namespace crosspromo {

class CrossPromoService;

// The ads the server listed for one placement, in server order. It decides which ad is ready
// to show now and which ad's files to fetch next.
//
// - Ready: the required files have addresses, the filter allows the ad and every file it has
//   is downloaded.
// - The walk is round robin from `currentAdIndex`, but ads that earlier lacked their files
//   (`notReadyElements`) are offered first once ready. Returning an ad never moves the index;
//   only an impression does (`Advance`).
// - Prefetch walks the ads from the first and starts the missing files of at most one ad per
//   call, passing over ads whose files are waiting already or failed.
//
// The queue lock is taken before the download manager's request lock, never the other way.
class AdQueue {
 public:
  AdQueue(std::string placementId, CrossPromoService& service) : placementId(std::move(placementId)), service_(service) {}

  std::string placementId;
  std::vector<std::shared_ptr<AdData>> queue;
  int currentAdIndex = 0;
  std::vector<int> notReadyElements;
  bool isAnyAdReady = false;

  [[nodiscard]] std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
  [[nodiscard]] bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
    return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
  }
  void QueueNextAdForDownload();
  void StartDownloadingAssets(int adsDownloadedInAdvance);
  void Advance();

 private:
  bool IsReady(int index, bool requireHost, bool requireContent, bool addToNotReady);
  bool IsAllowed(const AdData& ad) const;
  bool IsNotReady(int index) const;

  CrossPromoService& service_;
  std::recursive_mutex queueLock_;
};

}  // namespace crosspromo
