#pragma once

#include "src/crosspromo/units/web_view_ad.hpp"

namespace crosspromo {

// A rewarded handle: shown in the native rewarded web view with a listener for its events.
// When it closes, `GrantReward` is set before `HiddenWithResult(grant)` and then `Hidden` are
// raised, so `Hidden` handlers read the outcome.
class Rewarded final : public WebViewAd {
 public:
  Rewarded(const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service)
      : WebViewAd(AdUnit::Rewarded, ad, std::move(info), std::move(service)) {}

  void Show() override;
  void Hide() override { HideWithResult(false); }
  void HideWithResult(bool grant);
  void Destroy() override;

  [[nodiscard]] bool GrantReward() const { return grantReward_; }
  engine::Event<bool>& HiddenWithResult() { return hiddenWithResult_; }

 private:
  bool grantReward_ = false;
  engine::Event<bool> hiddenWithResult_{"Rewarded.HiddenWithResult"};
};

}  // namespace crosspromo
