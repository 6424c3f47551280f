/*
 * Turns a delivery of waterfall entries into one `AdQueue` per placement and answers placement
 * questions from those queues. `SetWaterfallsData` has to run before an ad can be offered, because
 * `isAvailable_` starts false and is set only at its end. The other methods look placements up
 * with `find`, so asking for an unknown one creates no queue.
 */
#include "src/crosspromo/ad_unit_controller_base.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
  if (!isAvailable_) return false;
  auto found = placementQueues.find(placement);
  // The question runs a real pick, which may move the queue's index past ads that aren't ready.
  return found != placementQueues.end() && found->second->IsNextAdAvailable(false, true);
}

void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
  if (placement.empty()) {
    framework::Exceptions::Throw(framework::ArgumentNullException("placement"));
    // Keeps the lookup from running if `Throw` comes back.
    return;
  }
  auto found = placementQueues.find(placement);
  if (found != placementQueues.end()) found->second->Advance();
}

std::shared_ptr<IAd> AdUnitControllerBase::GetAdForPlacement(const std::string&) { return nullptr; }

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  const std::string unit = framework::EnumToString(SupportedAdUnit());
  Log::InfoFormat("[CP] Received waterfalls for {0}. Entries: {1}", unit, entries.size());
  // A new delivery replaces all queues; an `AdData` still held elsewhere lives on through its
  // shared pointer.
  placementQueues.clear();
  std::vector<AdQueue*> order;  // placements in the order they first appear
  for (const WaterfallEntry& entry : entries) {
    // Entries for B, A, B give B two ads and A one, and `order` holds B, A, where the map would
    // iterate A, B.
    auto& slot = placementQueues[entry.targetPlacement];
    if (!slot) {
      slot = std::make_unique<AdQueue>(entry.targetPlacement, service_);
      order.push_back(slot.get());
    }
    auto ad = std::make_shared<AdData>();
    ad->internalIdentifier = entry.internalId;
    ad->name = entry.displayName;
    ad->remoteHostAssetUrl = entry.hostAssetUrl;
    const auto video = entry.contentAssetsUrl.find("video");
    if (video != entry.contentAssetsUrl.end()) ad->remoteContentAssetUrl = video->second;
    ad->impressionUrl = entry.impressionUrl;
    ad->clickUrl = entry.clickUrl;
    ad->creationId = entry.creationId;
    ad->mediaType = entry.mediaType;
    slot->queue.push_back(std::move(ad));
  }
  Log::InfoFormat("[CP] Finished setting waterfalls data for {0}", unit);
  const int inAdvance = service_.GetAdUnitConfiguration(SupportedAdUnit()).adsDownloadedInAdvance;
  // Prefetch waits until the queues are filled, as it limits its passes by the queue's length.
  for (AdQueue* queue : order) queue->StartDownloadingAssets(inAdvance);
  isAvailable_ = true;
}

std::shared_ptr<AdData> AdUnitControllerBase::NextReadyAd(const std::string& placement, bool requireHostContent) {
  if (!isAvailable_) return nullptr;
  auto found = placementQueues.find(placement);
  if (found == placementQueues.end()) return nullptr;
  return found->second->GetNextReadyQueueElement(requireHostContent, true);
}

// Copies the fields, so the description stays valid after the queues are replaced.
DisplayedAdInfo AdUnitControllerBase::DescribeAd(const AdData& ad, const std::string& placement) {
  DisplayedAdInfo info;
  info.placementIdentifier = placement;
  info.creationId = ad.creationId;
  info.promotedMediaType = ad.mediaType;
  info.promotedAppId = ad.internalIdentifier;
  info.promotedAppName = ad.name;
  info.clickTrackingUrl = ad.clickUrl;
  info.impressionTrackingUrl = ad.impressionUrl;
  return info;
}

}  // namespace crosspromo
