#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "src/crosspromo/ad_interfaces.hpp"
#include "src/framework/io/http_client.hpp"

namespace crosspromo {

// The impression target of priority -10: reports a "display" event to the ad server for ads
// that carry no impression URL of their own. Sends nothing while analytics consent is denied;
// the advertising identifier goes out only while its consent is granted (the all-zero
// identifier otherwise).
class VundImpressionTarget final : public IImpressionTarget {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.Vund.VundImpressionTarget";

  VundImpressionTarget();
  ~VundImpressionTarget() override;

  [[nodiscard]] int Priority() const override { return -10; }
  void Initialize() override;
  void Deinitialize() override;
  framework::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) override;

  // The event's "placement_name" of a unit.
  [[nodiscard]] static std::string PlacementName(AdUnit unit);

 private:
  framework::Task<void> RequestIdentifier();
  framework::Task<void> Send(std::string url, std::string body, std::string idfa);

  std::string idfa_;
  std::optional<std::string> idfv_;
  std::string appId_;
  framework::HttpClient client_;
  engine::Subscription consentChanged_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace crosspromo
