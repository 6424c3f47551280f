#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/native/native_value.hpp"
#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/crosspromo/units/rewarded.hpp"

namespace crosspromo {

// The listener given to the native rewarded view, implementing the native interface
// `WebViewAdEventListner`: "OnAdEventReceived(adId, eventId, data)" logs the event through the
// engine's log and hands it to the rewarded controller.
class RewardedAndroidListner final : public platform::NativeObject {
 public:
  [[nodiscard]] std::string ClassName() const override;
  platform::NativeValue Call(std::string_view method, const platform::NativeArgs& args) override;
  static void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);
};

// The rewarded unit: makes handles (host page and content file required), keeps the live
// ones in `activeAds` until they close, fail to show or are destroyed.
class RewardedController final : public AdUnitControllerBase {
 public:
  explicit RewardedController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  static RewardedController* instance;
  // The native callback entry: "shown" (flag text), "click", "hidden" (grant flag text).
  static void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data);

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  void Initialize() override { instance = this; }
  void Deinitialize() override {
    if (instance == this) instance = nullptr;
  }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

  void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  void Forget(const std::string& id) { activeAds_.erase(id); }

  [[nodiscard]] const std::map<std::string, std::shared_ptr<Rewarded>>& ActiveAds() const { return activeAds_; }

 private:
  std::map<std::string, std::shared_ptr<Rewarded>> activeAds_;
};

}  // namespace crosspromo
