/*
 * Holds the steps that web view ads share once the native side answers. A successful show records
 * the impression and then raises Shown, a failed one raises ShowFailed, and a click runs the
 * service's click chain before raising Clicked. The service is reached through a weak link, so
 * these steps skip it once it is gone but still raise their events.
 */
#include "src/crosspromo/units/web_view_ad.hpp"

#include <map>

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/crosspromo_exceptions.hpp"
#include "src/crosspromo/units/guid.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

// The identifier is made here, one for each handle, and is what native events are matched by.
WebViewAd::WebViewAd(AdUnit unit, const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service)
    : unit_(unit),
      identifier_(NewGuid()),
      localHostAssetUrl_(ad.localHostAssetUrl),
      localContentAssetUrl_(ad.localContentAssetUrl),
      currentlyDisplayedAdInfo_(std::move(info)),
      service_(std::move(service)) {}

CrossPromoService* WebViewAd::Service() const {
  auto link = service_.lock();
  return link ? *link : nullptr;
}

bool WebViewAd::CheckUsable() const {
  if (!isDestroyed_) return true;
  framework::Exceptions::Throw(ObjectDisposedException());
  return false;
}

std::string WebViewAd::DisplayContent() const {
  const std::map<std::string, std::string> content{{"$asset_path_0$", localContentAssetUrl_}};
  return framework::Json::SerializeToString(content);
}

void WebViewAd::Impress() {
  if (impressionTracked_) return;
  // Set before the service call, so a nested or repeated call cannot record a second impression.
  impressionTracked_ = true;
  if (CrossPromoService* service = Service()) service->ExecuteImpression(unit_, currentlyDisplayedAdInfo_);
}

void WebViewAd::Executed(bool success) {
  if (success) {
    Impress();
    shown_.Raise();
  } else {
    showFailed_.Raise();
  }
}

void WebViewAd::Click() { (void)RunClick(); }

framework::Task<void> WebViewAd::RunClick() {
  std::weak_ptr<int> alive = alive_;
  try {
    if (CrossPromoService* service = Service()) co_await service->ExecuteClickAsync(unit_, currentlyDisplayedAdInfo_);
    // The ad may have been destroyed while the click was awaited; its events must not be touched
    // then.
    if (alive.expired()) co_return;
    clicked_.Raise();
  } catch (const std::exception& error) {
    framework::Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
  }
}

}  // namespace crosspromo
