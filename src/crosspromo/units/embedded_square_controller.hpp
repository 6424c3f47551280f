#pragma once

#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/crosspromo/units/embedded_square.hpp"

namespace crosspromo {

// The embedded-square unit: makes squares that need only their video (not registered
// anywhere).
class EmbeddedSquareController final : public AdUnitControllerBase {
 public:
  explicit EmbeddedSquareController(CrossPromoService& service) : AdUnitControllerBase(service) {}

  [[nodiscard]] AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override {
    std::shared_ptr<AdData> ad = NextReadyAd(placement, false);
    if (!ad) return nullptr;
    return std::make_shared<EmbeddedSquare>(*ad, DescribeAd(*ad, placement), service_.Link());
  }
};

}  // namespace crosspromo
