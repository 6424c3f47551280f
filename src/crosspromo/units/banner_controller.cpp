#include "src/crosspromo/units/banner_controller.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/guid.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/native/native_proxy_utility.hpp"

namespace crosspromo {

using framework::Log;

BannerController* BannerController::instance = nullptr;
BannerController::Size BannerController::supportedBannerSize{};

BannerCommunication::BannerCommunication() {
  auto route = [this](const char* method, void (BannerController::*notice)(const std::string&)) {
    RegisterMessage(method, [this, method, notice](std::string_view argument) {
      const std::string id(argument);
      Log::InfoFormat(std::string("[CP] Managed - ") + method + " `{0}`", id);
      if (controller != nullptr) (controller->*notice)(id);
    });
  };
  RegisterMessage("OnBannerShown", [this](std::string_view argument) {
    const std::string id(argument);
    Log::InfoFormat("[CP] Managed - OnBannerShown `{0}`", id);
    if (controller != nullptr) controller->OnExecuted(id, true);
  });
  RegisterMessage("OnBannerFailedToShow", [this](std::string_view argument) {
    const std::string id(argument);
    Log::InfoFormat("[CP] Managed - OnBannerFailedToShow `{0}`", id);
    if (controller != nullptr) controller->OnExecuted(id, false);
  });
  route("OnBannerClicked", &BannerController::OnClick);
  route("OnBannerOverriden", &BannerController::OnOverridden);
  route("OnBannerUnloaded", &BannerController::OnUnloaded);
}

BannerController::Size BannerController::GetSupportedBannerSize() {
  if (supportedBannerSize.x == 0 && supportedBannerSize.y == 0) supportedBannerSize = Size{320, 50};
  return supportedBannerSize;
}

void BannerController::Initialize() {
  instance = this;
  GetSupportedBannerSize();
  BannerCommunication* communication = framework::NativeProxyUtility::GetOrAddNativeProxy<BannerCommunication>(
      BannerCommunication::kObjectName);
  communication->controller = this;
  bannerCommunication_ = communication;
}

void BannerController::Deinitialize() {
  if (instance == this) instance = nullptr;
  if (BannerCommunication* communication = bannerCommunication_.Get()) communication->controller = nullptr;
  framework::NativeProxyUtility::RemoveNativeProxy<BannerCommunication>(BannerCommunication::kObjectName);
  bannerCommunication_ = nullptr;
}

std::shared_ptr<IAd> BannerController::GetAdForPlacement(const std::string& placement) {
  std::shared_ptr<AdData> ad = NextReadyAd(placement, true);
  if (!ad) return nullptr;
  auto banner = std::make_shared<Banner>(*ad, DescribeAd(*ad, placement), service_.Link());
  banners_[banner->Identifier()] = banner;
  return banner;
}

void BannerController::OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
  if (instance == nullptr) {
    Log::Error("[CP] Banner event received, but the controller is not set!");
    return;
  }
  instance->HandleAdEvent(adId, eventId, data);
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
  found->second->MarkDestroyed();
}

void BannerController::OnUnloaded(const std::string& id) { banners_.erase(id); }

void BannerController::OnHidden(const std::string&) { Log::Info("[CP] Banner hidden."); }

}  // namespace crosspromo
