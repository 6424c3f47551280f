#pragma once

#include <map>
#include <memory>
#include <string>

#include "src/crosspromo/units/interstitial.hpp"
#include "src/crosspromo/units/web_view_unit_controller.hpp"

namespace crosspromo {

class InterstitialController;

// The callback object "core_CrossPromo_Interstitials": the native interstitial view's
// notices, each carrying the ad's identifier.
class InterstitialCommunication final : public WebViewNoticeReceiver<InterstitialController> {
 public:
  static constexpr const char* kObjectName = "core_CrossPromo_Interstitials";

  InterstitialCommunication();
};

// The interstitial unit: makes handles (host page and content file required), keeps the live
// ones in `activeAds` until they close, fail to show or are destroyed.
class InterstitialController final : public WebViewUnitController<InterstitialController, InterstitialCommunication> {
 public:
  static constexpr const char* kUnitName = "Interstitial";

  explicit InterstitialController(CrossPromoService& service) : WebViewUnitController(service) {}

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  // The events of the native callback entry: "shown" (flag text), "click", "hidden".
  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnExecuted(const std::string& id, bool success);
  void OnClick(const std::string& id);
  void OnHidden(const std::string& id);
  // Drops a handle that ended.
  void Forget(const std::string& id) { activeAds_.erase(id); }

  [[nodiscard]] const std::map<std::string, std::shared_ptr<Interstitial>>& ActiveAds() const { return activeAds_; }

 private:
  std::map<std::string, std::shared_ptr<Interstitial>> activeAds_;
};

}  // namespace crosspromo
