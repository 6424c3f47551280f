#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/crosspromo/units/banner.hpp"

namespace crosspromo {

class BannerController;

// The callback object "core_CrossPromo_banners": the native banner view's notices arrive
// here as messages carrying the banner's identifier.
class BannerCommunication final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "core_CrossPromo_banners";

  BannerCommunication();
  BannerController* controller = nullptr;
};

// The banner unit: makes banner handles (host page and content file required) and routes the
// native notices to them by identifier.
class BannerController final : public AdUnitControllerBase {
 public:
  struct Size {
    int x = 0;
    int y = 0;
  };

  explicit BannerController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  // The live controller between `Initialize` and `Deinitialize`.
  static BannerController* instance;
  static Size supportedBannerSize;
  // The banner size the native view supports: 320 x 50 once set.
  static Size GetSupportedBannerSize();
  // The native callback entry (`AdAction`): events "shown" (flag text), "click", "hidden",
  // "override" and "unloaded".
  static void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnExecuted(const std::string& id, bool success);
  void OnClick(const std::string& id);
  void OnOverridden(const std::string& id);
  void OnUnloaded(const std::string& id);
  void OnHidden(const std::string& id);

  [[nodiscard]] const std::map<std::string, std::shared_ptr<Banner>>& Banners() const { return banners_; }

 private:
  engine::Ref<BannerCommunication> bannerCommunication_;
  std::map<std::string, std::shared_ptr<Banner>> banners_;
};

}  // namespace crosspromo
