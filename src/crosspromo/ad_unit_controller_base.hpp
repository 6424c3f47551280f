#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/crosspromo/ad_interfaces.hpp"
#include "src/crosspromo/ad_queue.hpp"

namespace crosspromo {

class CrossPromoService;

// The part every unit controller shares: the placement queues, filled from the waterfall
// source's entries, and the availability rule (content file required, host page not).
class AdUnitControllerBase : public IAdUnitController {
 public:
  explicit AdUnitControllerBase(CrossPromoService& service) : service_(service) {}

  std::map<std::string, std::unique_ptr<AdQueue>> placementQueues;

  [[nodiscard]] bool IsAvailable() const override { return isAvailable_; }
  [[nodiscard]] bool IsAdAvailableForPlacement(const std::string& placement) override;
  void AdvanceQueue(const std::string& placement) override;
  void Initialize() override {}
  void Deinitialize() override {}
  [[nodiscard]] virtual AdUnit SupportedAdUnit() const = 0;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;

 protected:
  // The next ready ad of `placement` for a new handle, or null.
  std::shared_ptr<AdData> NextReadyAd(const std::string& placement, bool requireHostContent);
  // The shown ad's description for the targets.
  static DisplayedAdInfo DescribeAd(const AdData& ad, const std::string& placement);

  CrossPromoService& service_;
  bool isAvailable_ = false;
};

}  // namespace crosspromo
