#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/crosspromo/units/interstitial.hpp"

namespace crosspromo {

class InterstitialController;

// The callback object "core_CrossPromo_Interstitials": the native interstitial view's
// notices, each carrying the ad's identifier.
class InterstitialCommunication final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "core_CrossPromo_Interstitials";

  InterstitialCommunication();
  InterstitialController* controller = nullptr;
};

// The interstitial unit: makes handles (host page and content file required), keeps the live
// ones in `activeAds` until they close, fail to show or are destroyed.
class InterstitialController final : public AdUnitControllerBase {
 public:
  explicit InterstitialController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  static InterstitialController* instance;
  // The native callback entry: "shown" (flag text), "click", "hidden".
  static void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void OnExecuted(const std::string& id, bool success);
  void OnClick(const std::string& id);
  void OnHidden(const std::string& id);
  // Drops a handle that ended.
  void Forget(const std::string& id) { activeAds_.erase(id); }

  [[nodiscard]] const std::map<std::string, std::shared_ptr<Interstitial>>& ActiveAds() const { return activeAds_; }

 private:
  engine::Ref<InterstitialCommunication> platformProxy_;
  std::map<std::string, std::shared_ptr<Interstitial>> activeAds_;
};

}  // namespace crosspromo
