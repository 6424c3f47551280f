/*
 * Hands out banner handles and brings native events back to them. Events enter either through the
 * routes of BannerCommunication or as strings through HandleAdEvent, and both ways end in the same
 * handlers. The handlers share banners_, keyed by ad identifier: GetAdForPlacement adds an entry,
 * OnUnloaded removes it, and events for unknown identifiers are ignored.
 */
#include "src/crosspromo/units/banner_controller.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/guid.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

BannerController::Size BannerController::supportedBannerSize{};

// The route names are matched as text, so their spelling must stay equal to what the sender uses.
// There is no route for hiding; that event is handled only in HandleAdEvent.
BannerCommunication::BannerCommunication() {
  Route("OnBannerShown", [](BannerController& c, const std::string& id) { c.OnExecuted(id, true); });
  Route("OnBannerFailedToShow", [](BannerController& c, const std::string& id) { c.OnExecuted(id, false); });
  Route("OnBannerClicked", [](BannerController& c, const std::string& id) { c.OnClick(id); });
  Route("OnBannerOverriden", [](BannerController& c, const std::string& id) { c.OnOverridden(id); });
  Route("OnBannerUnloaded", [](BannerController& c, const std::string& id) { c.OnUnloaded(id); });
}

BannerController::Size BannerController::GetSupportedBannerSize() {
  // Zero by zero stands for "not set yet". The first call then stores 320 by 50, while a size
  // assigned earlier is kept, even if only one side is nonzero.
  if (supportedBannerSize.x == 0 && supportedBannerSize.y == 0) supportedBannerSize = Size{320, 50};
  return supportedBannerSize;
}

void BannerController::Initialize() {
  WebViewUnitController::Initialize();
  // Called for its side effect of filling the static size; the result is not needed.
  GetSupportedBannerSize();
}

std::shared_ptr<IAd> BannerController::GetAdForPlacement(const std::string& placement) {
  std::shared_ptr<AdData> ad = NextReadyAd(placement, true);
  if (!ad) return nullptr;
  auto banner = std::make_shared<Banner>(*ad, DescribeAd(*ad, placement), service_.Link());
  // The map holds a strong reference, so events still reach a banner whose caller has dropped the
  // handle. The entry stays until the unloaded event.
  banners_[banner->Identifier()] = banner;
  return banner;
}

void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (eventId == "shown") {
    OnExecuted(adId, ParseFlagText(data));
  } else if (eventId == "click") {
    OnClick(adId);
  } else if (eventId == "hidden") {
    OnHidden(adId);
  } else if (eventId == "override") {
    OnOverridden(adId);
  } else if (eventId == "unloaded") {
    OnUnloaded(adId);
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for banner with id " + adId + " and data: " + data);
  }
}

void BannerController::OnExecuted(const std::string& id, bool success) {
  auto found = banners_.find(id);
  if (found == banners_.end()) return;
  // The copy keeps the banner alive during Executed, even if something it triggers leads to
  // OnUnloaded and erases the map entry.
  std::shared_ptr<Banner> banner = found->second;
  banner->Executed(success);
}

void BannerController::OnClick(const std::string& id) {
  auto found = banners_.find(id);
  if (found != banners_.end()) found->second->Click();
}

void BannerController::OnOverridden(const std::string& id) {
  auto found = banners_.find(id);
  if (found == banners_.end()) return;
  Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
  // Marks the handle as destroyed but leaves it in the map; the entry goes when the unloaded event
  // arrives.
  found->second->MarkDestroyed();
}

// Erasing an unknown identifier does nothing, so a repeated report has no effect. Only the map's
// reference is dropped, and a handle the caller still holds stays valid as an object.
void BannerController::OnUnloaded(const std::string& id) { banners_.erase(id); }

void BannerController::OnHidden(const std::string&) { Log::Info("[CP] Banner hidden."); }

}  // namespace crosspromo
