/*
 * Carries native rewarded events from the listener to the handle they name. The listener unpacks
 * the call's arguments and passes them to a static entry, which forwards them to the controller
 * held in instance; HandleAdEvent then looks up the handle in activeAds_. Initialize must have run
 * before events arrive, because without an instance they are logged and dropped.
 */
#include "src/crosspromo/units/rewarded_controller.hpp"

#include "engine/core/log.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/guid.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

// Static because a listener is created without a controller. Deinitialize clears it only if it
// still points to that same controller, so a newer one is left in place.
RewardedController* RewardedController::instance = nullptr;

std::string RewardedAndroidListner::ClassName() const { return platform::crosspromotion::WebViews::kListenerInterface; }

// Other method names are ignored, and the native side gets an empty value in every case.
platform::NativeValue RewardedAndroidListner::Call(std::string_view method, const platform::NativeArgs& args) {
  if (method == "OnAdEventReceived") {
    OnAdEventReceived(platform::TextOf(platform::ArgAt(args, 0)), platform::TextOf(platform::ArgAt(args, 1)),
                      platform::TextOf(platform::ArgAt(args, 2)));
  }
  return {};
}

void RewardedAndroidListner::OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
  engine::Debug::Log("ENTER callback OnAndroidAdEventReceived: " + adId + " " + eventId + " " + data);
  RewardedController::OnAndroidAdEventReceived(adId, eventId, data);
}

std::shared_ptr<IAd> RewardedController::GetAdForPlacement(const std::string& placement) {
  std::shared_ptr<AdData> ad = NextReadyAd(placement, true);
  if (!ad) return nullptr;
  auto rewarded = std::make_shared<Rewarded>(*ad, DescribeAd(*ad, placement), service_.Link());
  // Keeps the handle alive until a failed show, a close or Forget removes it.
  activeAds_[rewarded->Identifier()] = rewarded;
  return rewarded;
}

void RewardedController::OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (instance == nullptr) {
    Log::Error("[CP] Rewarded event received, but the controller is not set!");
    return;
  }
  instance->HandleAdEvent(adId, eventId, data);
}

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  // Checked before the lookup, so an unknown event is logged as an error even when its ad is
  // already gone.
  const bool known = eventId == "shown" || eventId == "click" || eventId == "hidden";
  if (!known) {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for rewarded with id " + adId + " and data: " + data);
    return;
  }
  auto found = activeAds_.find(adId);
  if (found == activeAds_.end()) {
    if (eventId == "shown") Log::Warning("Received an 'executed' event for rewarded which is no longer available.");
    if (eventId == "click") Log::Warning("Received a 'clicked' event for rewarded which is no longer available.");
    if (eventId == "hidden") Log::Warning("Received a 'hidden' event for rewarded which is no longer available.");
    return;
  }
  // Holds the ad through the calls below, since two of the branches erase its map entry first.
  std::shared_ptr<Rewarded> ad = found->second;
  if (eventId == "shown") {
    const bool success = ParseFlagText(data);
    if (!success) activeAds_.erase(found);  // a failed show ends the handle
    ad->Executed(success);
  } else if (eventId == "click") {
    ad->Click();
  } else {
    activeAds_.erase(found);
    // Here the flag text is the grant: "True" gives the reward, while empty or other text closes
    // the ad without one.
    ad->HideWithResult(ParseFlagText(data));
  }
}

}  // namespace crosspromo
