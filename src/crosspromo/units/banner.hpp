#pragma once

#include "src/crosspromo/units/web_view_ad.hpp"

namespace crosspromo {

// A banner handle: shown in the native banner web view; survives `Hide` and can be shown
// again. `Destroy` unloads the native banner; its controller forgets it once the native side
// reports it unloaded.
class Banner final : public WebViewAd {
 public:
  Banner(const AdData& ad, DisplayedAdInfo info, std::weak_ptr<CrossPromoService*> service)
      : WebViewAd(AdUnit::Banner, ad, std::move(info), std::move(service)) {}

  void Show() override;
  void Hide() override;
  void Destroy() override;
};

}  // namespace crosspromo
