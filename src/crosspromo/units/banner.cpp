/*
 * Drives the native banner view through static bridge calls. Show sends the handle's identifier,
 * by which BannerController finds the handle again when native events arrive; Hide and Destroy
 * send none.
 */
#include "src/crosspromo/units/banner.hpp"

#include "platform/crosspromotion/web_views.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using platform::NativeBridge;
using platform::crosspromotion::WebViews;

void Banner::Show() {
  if (!CheckUsable()) return;
  const std::string content = DisplayContent();
  framework::Log::Info("[CP] Show banner with id " + identifier_ + ".\nHost asset " + localHostAssetUrl_ + "\nContents:" + content);
  NativeBridge::CallStatic(WebViews::kBannerClass, "ShowBanner", {identifier_, localHostAssetUrl_, content});
}

void Banner::Hide() {
  framework::Log::Info("[CP] Hide banner");
  NativeBridge::CallStatic(WebViews::kBannerClass, "HideBanner");
  // Raised at once, without waiting for the native side. The controller's OnHidden only logs, so
  // listeners are not told a second time from there.
  hidden_.Raise();
}

void Banner::Destroy() {
  // Marked before the native call, so the handle already counts as destroyed if an event arrives
  // during it.
  isDestroyed_ = true;
  NativeBridge::CallStatic(WebViews::kBannerClass, "UnloadBanner");
}

}  // namespace crosspromo
