#include "src/crosspromo/units/banner.hpp"

#include "engine/core/engine.hpp"
#include "platform/crosspromotion/web_views.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using platform::crosspromotion::WebViews;

void Banner::Show() {
  if (!CheckUsable()) return;
  const std::string content = DisplayContent();
  framework::Log::Info("[CP] Show banner with id " + identifier_ + ".\nHost asset " + localHostAssetUrl_ + "\nContents:" + content);
  WebViews::Of(engine::Engine::Current()).ShowBanner(identifier_, localHostAssetUrl_, content);
}

void Banner::Hide() {
  framework::Log::Info("[CP] Hide banner");
  WebViews::Of(engine::Engine::Current()).HideBanner();
  hidden_.Raise();
}

void Banner::Destroy() {
  isDestroyed_ = true;
  WebViews::Of(engine::Engine::Current()).UnloadBanner();
}

}  // namespace crosspromo
