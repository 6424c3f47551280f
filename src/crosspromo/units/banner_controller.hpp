#pragma once

#include <map>
#include <memory>
#include <string>

#include "src/crosspromo/units/banner.hpp"
#include "src/crosspromo/units/web_view_unit_controller.hpp"

namespace crosspromo {

class BannerController;

// The callback object "core_CrossPromo_banners": the native banner view's notices arrive
// here as messages carrying the banner's identifier.
class BannerCommunication final : public WebViewNoticeReceiver<BannerController> {
 public:
  static constexpr const char* kObjectName = "core_CrossPromo_banners";

  BannerCommunication();
};

// The banner unit: makes banner handles (host page and content file required) and routes the
// native notices to them by identifier.
class BannerController final : public WebViewUnitController<BannerController, BannerCommunication> {
 public:
  static constexpr const char* kUnitName = "Banner";
  struct Size {
    int x = 0;
    int y = 0;
  };

  explicit BannerController(CrossPromoService& service) : WebViewUnitController(service) {}

  static Size supportedBannerSize;
  // The banner size the native view supports: 320 x 50 once set.
  static Size GetSupportedBannerSize();

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  void Initialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  // The events of the native callback entry: "shown" (flag text), "click", "hidden",
  // "override" and "unloaded".
  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnExecuted(const std::string& id, bool success);
  void OnClick(const std::string& id);
  void OnOverridden(const std::string& id);
  void OnUnloaded(const std::string& id);
  void OnHidden(const std::string& id);

  [[nodiscard]] const std::map<std::string, std::shared_ptr<Banner>>& Banners() const { return banners_; }

 private:
  std::map<std::string, std::shared_ptr<Banner>> banners_;
};

}  // namespace crosspromo
