#pragma once

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/monetization/sdk/ads_provider.hpp"
#include "src/crosspromo/ad_interfaces.hpp"

namespace sdk {


// Chooses, for each interstitial the SDK is asked to show, the ads provider or a
// cross-promotion interstitial, and turns both sources' outcomes into four events. A remote
// interval N ("VundInterstitialInterval") makes every N-th interstitial a cross-promotion one
// (N = 0: only when the provider has nothing; -1 or unparsable: never). When neither source
// can show, the failure is raised at the end of the current frame, never inside the call.
// Lives on "InterstitialMechanism" under the SDK root.
class InterstitialMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "InterstitialMechanism";

  engine::Event<> InterstitialCloseEvent{"InterstitialMechanism.InterstitialCloseEvent"};
  engine::Event<const std::string&> InterstitialDisplayEvent{"InterstitialMechanism.InterstitialDisplayEvent"};
  engine::Event<> InterstitialClickEvent{"InterstitialMechanism.InterstitialClickEvent"};
  engine::Event<> InterstitialFailEvent{"InterstitialMechanism.InterstitialFailEvent"};

  // The first provider given is kept and its events wired; later ones are ignored.
  void SetAdsProvider(IAdsProvider* provider);
  void Initialize();
  void StartCachingInterstitial();
  [[nodiscard]] bool IsInterstitialReady(const std::string& placement);
  void ShowInterstitial(const std::string& placement);

  [[nodiscard]] int NormalAdsCounter() const { return normalAdsCounter_; }
  [[nodiscard]] int CpInterstitialInterval() const { return cpInterstitialInterval_; }
  [[nodiscard]] bool HasCrossPromoAd() const { return cpInterstitial_ != nullptr; }

 private:
  [[nodiscard]] IAdsProvider* Provider() const { return adsProvider_.Get(); }
  void GetConfiguration();
  // Loads a cross-promotion interstitial when none is held (and the interval allows one).
  void LoadCrossPromo();
  void DestroyCrossPromo();
  void ShowCrossPromo();
  void OnCrossPromoShown();
  void OnInterstitialClose();
  engine::Routine RaiseFailAtEndOfFrame();
  engine::Routine CrossPromoHidden();
  engine::Routine CrossPromoFailed();

  int normalAdsCounter_ = 0;
  int cpInterstitialInterval_ = -1;
  std::shared_ptr<crosspromo::IAd> cpInterstitial_;
  engine::SubscriptionId cpSubscriptions_[4] = {};
  std::string lastPlacement_;
  bool showBannerAgain_ = false;
  AdsProviderHandle adsProvider_;
};

}  // namespace sdk
