#pragma once

#include "src/crosspromo/units/web_view_ad.hpp"

namespace crosspromo {

// An interstitial handle: shown once in the native interstitial web view and destroyed when
// it closes. `Destroy` and a failed show also take it out of its controller.
class Interstitial final : public WebViewAd {
 public:
  Interstitial(const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service)
      : WebViewAd(AdUnit::Interstitial, ad, std::move(info), std::move(service)) {}

  void Show() override;
  // Raises `Hidden`, then ends the handle.
  void Hide() override;
  void Destroy() override;
};

}  // namespace crosspromo
