/*
 * Turns native interstitial notices into calls on the matching handle. Notices come in by two
 * ways, the routed messages and HandleAdEvent, and both end in the same OnExecuted, OnClick and
 * OnHidden. The activeAds_ map, filled by GetAdForPlacement, ties an identifier to its handle; a
 * notice for an identifier no longer there is logged and dropped.
 */
#include "src/crosspromo/units/interstitial_controller.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/guid.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

InterstitialCommunication::InterstitialCommunication() {
  Route("OnAdShown", [](InterstitialController& c, const std::string& id) { c.OnExecuted(id, true); });
  Route("OnAdFailedToShow", [](InterstitialController& c, const std::string& id) { c.OnExecuted(id, false); });
  Route("OnAdClicked", [](InterstitialController& c, const std::string& id) { c.OnClick(id); });
  Route("OnAdHidden", [](InterstitialController& c, const std::string& id) { c.OnHidden(id); });
}

std::shared_ptr<IAd> InterstitialController::GetAdForPlacement(const std::string& placement) {
  std::shared_ptr<AdData> ad = NextReadyAd(placement, true);
  if (!ad) return nullptr;
  auto interstitial = std::make_shared<Interstitial>(*ad, DescribeAd(*ad, placement), service_.Link());
  // The map shares ownership, so the handle stays alive for its notices even if the caller lets go
  // of it.
  activeAds_[interstitial->Identifier()] = interstitial;
  return interstitial;
}

// Only "shown" uses data: the text "False" becomes OnExecuted(adId, false), which drops the handle
// and raises ShowFailed.
void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (eventId == "shown") {
    OnExecuted(adId, ParseFlagText(data));
  } else if (eventId == "click") {
    OnClick(adId);
  } else if (eventId == "hidden") {
    OnHidden(adId);
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for interstitial with id " + adId + " and data: " + data);
  }
}

void InterstitialController::OnExecuted(const std::string& id, bool success) {
  auto found = activeAds_.find(id);
  if (found == activeAds_.end()) {
    Log::Warning("Received an 'executed' event for interstitial which is no longer available.");
    return;
  }
  // This copy keeps the ad alive for the call below after its map entry is erased.
  std::shared_ptr<Interstitial> ad = found->second;
  if (!success) activeAds_.erase(found);  // a failed show ends the handle
  ad->Executed(success);
}

void InterstitialController::OnClick(const std::string& id) {
  auto found = activeAds_.find(id);
  if (found == activeAds_.end()) {
    Log::Warning("Received a 'clicked' event for interstitial which is no longer available.");
    return;
  }
  // The entry stays in the map, so further clicks and the later hidden notice still find the ad.
  found->second->Click();
}

void InterstitialController::OnHidden(const std::string& id) {
  auto found = activeAds_.find(id);
  if (found == activeAds_.end()) {
    Log::Warning("Received a 'hidden' event for interstitial which is no longer available.");
    return;
  }
  std::shared_ptr<Interstitial> ad = found->second;
  // Erased before Hide, so Hidden handlers no longer find the ad among the active ones.
  activeAds_.erase(found);
  ad->Hide();
}

}  // namespace crosspromo
