#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "src/crosspromo/ad_interfaces.hpp"
#include "src/crosspromo/assets_download_manager.hpp"
#include "src/crosspromo/cross_promo_config_node.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/json/json_descriptor.hpp"
#include "src/framework/util/format.hpp"

namespace crosspromo {

class Banner;
class EmbeddedSquare;
class Interstitial;
class Rewarded;
class BannerController;
class EmbeddedSquareController;
class InterstitialController;
class RewardedController;
class LocalAdFilter;

// The framework service that shows house ads for the maker's other apps. It keeps one
// controller per ad unit, fills their placement queues from a pluggable waterfall source
// (named by the "CrossPromo" node), prefetches the ads' files and hands out ad handles.
// Impressions and clicks run through chains of targets, highest priority first, until one
// handles them; a target that fails is logged and the next one tried.
//
// `IsInitialized` is true only after a start that found its waterfall source. Main thread
// only; answers that arrive after `Deinitialize` change nothing.
class CrossPromoService final : public framework::CoreService {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.CrossPromoService";

  CrossPromoService();
  ~CrossPromoService() override;

  [[nodiscard]] bool IsInitialized() const override { return isInitialized_; }

  std::shared_ptr<IAd> GetAd(AdUnit adUnit);
  std::shared_ptr<IAd> GetAd(AdUnit adUnit, const std::string& placement);
  [[nodiscard]] bool IsAdAvailable(AdUnit adUnit);
  [[nodiscard]] bool IsAdAvailable(AdUnit adUnit, const std::string& placement);

  // Typed forms: `Banner`, `EmbeddedSquare`, `Interstitial` or `Rewarded`; any other type is
  // the argument error "Unsupported ad type: {0}".
  template <typename T>
  std::shared_ptr<T> GetAd() {
    const AdUnit unit = UnitOf<T>();
    return std::dynamic_pointer_cast<T>(GetAd(unit));
  }
  template <typename T>
  std::shared_ptr<T> GetAd(const std::string& placement) {
    return std::dynamic_pointer_cast<T>(GetAd(UnitOf<T>(), placement));
  }
  template <typename T>
  [[nodiscard]] bool IsAdAvailable() {
    return IsAdAvailable(UnitOf<T>());
  }
  template <typename T>
  [[nodiscard]] bool IsAdAvailable(const std::string& placement) {
    return IsAdAvailable(UnitOf<T>(), placement);
  }

  // Inside the subsystem.
  [[nodiscard]] bool CanShowAd(const AdFilterArgs& args);
  // Advances the placement's queue, then runs the impression chain (fire and forget).
  void ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info);
  framework::Task<void> ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info);
  // Out-of-range units are the argument error of parameter "adUnit".
  [[nodiscard]] IAdUnitController& GetAdUnitController(AdUnit adUnit);
  [[nodiscard]] const AdUnitConfiguration& GetAdUnitConfiguration(AdUnit adUnit);
  [[nodiscard]] class AssetsDownloadManager& AssetsDownloadManager() { return *assetsDownloadManager_; }

  [[nodiscard]] BannerController& Banners() { return *bannerController_; }
  [[nodiscard]] InterstitialController& Interstitials() { return *interstitialController_; }
  [[nodiscard]] RewardedController& RewardedAds() { return *rewardedController_; }
  [[nodiscard]] EmbeddedSquareController& EmbeddedSquares() { return *embeddedSquareController_; }
  [[nodiscard]] IWaterfallsSource* WaterfallsSource() const { return waterfallsSource_.get(); }
  [[nodiscard]] const std::vector<std::shared_ptr<IImpressionTarget>>& ImpressionTargets() const { return impressionTargets_; }
  [[nodiscard]] const std::vector<std::shared_ptr<IClickTarget>>& ClickTargets() const { return clickTargets_; }
  [[nodiscard]] const std::shared_ptr<CrossPromoConfigNode>& ConfigNode() const { return configNode_; }

  // A weak handle on this service for the ad handles, which may outlive it.
  [[nodiscard]] std::weak_ptr<CrossPromoService*> Link() const { return link_; }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  template <typename T>
  static AdUnit UnitOf() {
    if constexpr (std::is_same_v<T, Banner>) {
      return AdUnit::Banner;
    } else if constexpr (std::is_same_v<T, EmbeddedSquare>) {
      return AdUnit::EmbeddedSquare;
    } else if constexpr (std::is_same_v<T, Interstitial>) {
      return AdUnit::Interstitial;
    } else if constexpr (std::is_same_v<T, Rewarded>) {
      return AdUnit::Rewarded;
    } else {
      throw framework::ArgumentException(framework::Format("Unsupported ad type: {0}", framework::CppTypeName(typeid(T))));
    }
  }

  void CreateTargets();
  framework::Task<void> RunImpressionChain(AdUnit adUnit, DisplayedAdInfo info);

  std::shared_ptr<CrossPromoConfigNode> configNode_;
  std::unique_ptr<EmbeddedSquareController> embeddedSquareController_;
  std::unique_ptr<InterstitialController> interstitialController_;
  std::unique_ptr<BannerController> bannerController_;
  std::unique_ptr<RewardedController> rewardedController_;
  std::unique_ptr<LocalAdFilter> adFilter_;
  std::shared_ptr<IWaterfallsSource> waterfallsSource_;
  std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets_;
  std::vector<std::shared_ptr<IClickTarget>> clickTargets_;
  bool isInitialized_ = false;
  std::unique_ptr<class AssetsDownloadManager> assetsDownloadManager_;
  std::shared_ptr<CrossPromoService*> link_;
};

}  // namespace crosspromo
