/*
 * Sends a rewarded ad to the native view and later reports whether the reward was granted. Show
 * passes a listener along with the content, and the events it receives reach this handle through
 * the controller.
 */
#include "src/crosspromo/units/rewarded.hpp"

#include "platform/crosspromotion/web_views.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/rewarded_controller.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

void Rewarded::Show() {
  if (!CheckUsable()) return;
  const std::string content = DisplayContent();
  framework::Log::Info("[CP] Show rewarded with id " + identifier_ + ".\nHost asset " + localHostAssetUrl_ + "\nContents:" + content);
  // The listener holds no reference to this ad; its events are matched by the identifier passed
  // here.
  platform::NativeBridge::CallStatic(platform::crosspromotion::WebViews::kRewardedClass, "ShowRewarded",
                                     {identifier_, localHostAssetUrl_, content,
                                      std::shared_ptr<platform::NativeObject>(std::make_shared<RewardedAndroidListner>())});
}

// Both fields are set before either event, so handlers of both see a destroyed handle and the
// final grant.
void Rewarded::HideWithResult(bool grant) {
  isDestroyed_ = true;
  grantReward_ = grant;
  hiddenWithResult_.Raise(grant);
  hidden_.Raise();
}

// Raises no event and leaves the grant as it was.
void Rewarded::Destroy() {
  isDestroyed_ = true;
  if (CrossPromoService* service = Service()) service->RewardedAds().Forget(identifier_);
}

}  // namespace crosspromo
