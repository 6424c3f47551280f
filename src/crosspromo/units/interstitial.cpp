/*
 * Sends an interstitial to the native view and ends its handle. Show only makes the request; the
 * outcome comes back through the controller, which calls Executed or Hide.
 */
#include "src/crosspromo/units/interstitial.hpp"

#include "platform/crosspromotion/web_views.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/interstitial_controller.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

void Interstitial::Show() {
  if (!CheckUsable()) return;
  const std::string content = DisplayContent();
  framework::Log::Info("[CP] Show interstitial with id " + identifier_ + ".\nHost asset " + localHostAssetUrl_ +
                       "\nContents:" + content);
  platform::NativeBridge::CallStatic(platform::crosspromotion::WebViews::kInterstitialClass, "ShowInterstitial",
                                     {identifier_, localHostAssetUrl_, content});
}

// Hidden handlers still see IsDestroyed as false, since the flag is set after the event.
void Interstitial::Hide() {
  hidden_.Raise();
  isDestroyed_ = true;
}

// Ends the handle without raising Hidden.
void Interstitial::Destroy() {
  isDestroyed_ = true;
  if (CrossPromoService* service = Service()) service->Interstitials().Forget(identifier_);
}

}  // namespace crosspromo
