#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "src/crosspromo/ad_interfaces.hpp"
#include "src/crosspromo/vund/vund_config_node.hpp"
#include "src/crosspromo/vund/vund_payloads.hpp"
#include "src/framework/consent/consent_types.hpp"
#include "src/framework/io/http_client.hpp"

namespace crosspromo {

// The cross-promotion service's waterfall source: once per start it asks the ad-queue server
// for the queues of the four units and hands each unit's list to its controller.
//
// - Consent to the advertising identifier decides what "idfa" carries: Unknown waits for a
//   decision, Denied sends the all-zero identifier at once, Granted (or no consent service)
//   asks the platform for the identifier first.
// - The queue request is tried up to three times, 3 s of real time apart, on a failed
//   transport or a status other than 2xx, 204 and 400. A time-out or a body that cannot be
//   read ends the fetch.
// - The advertising identifier never appears in the log.
// After `Deinitialize` late answers (consent, identifier, server) change nothing.
class VundWaterfallSource final : public IWaterfallsSource {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.Vund.VundWaterfallSource";
  static constexpr int kAttempts = 3;
  static constexpr float kRetryWaitSeconds = 3.0f;

  VundWaterfallSource();
  ~VundWaterfallSource() override;

  void Initialize(AdControllerLookup getAdController) override;
  void Deinitialize() override;
  framework::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId, AdUnit adUnit,
                                                                              std::int16_t fidelityType) override;

  // The "ad_units" list the node's query flags ask for, in the server's order.
  [[nodiscard]] static std::vector<std::string> AdUnitsToQuery(const VundConfigNode& node);

 private:
  void OnAdvertisingIdentifierStatus(framework::ConsentStatus status);
  framework::Task<void> RequestIdentifierThenQuery();
  void QueryServiceForAds();
  framework::Task<void> QueryForAdUnitsQueue(std::string url, std::string body);
  void ProcessQueueResponse(const std::string& text);
  template <typename Element>
  void Deliver(AdUnit unit, const std::vector<Element>& elements, const char* unitName);
  [[nodiscard]] bool Current(int generation) const { return generation == generation_ && getAdController_ != nullptr; }

  AdControllerLookup getAdController_;
  std::shared_ptr<VundConfigNode> configNode_;
  std::string idfa_;
  std::optional<std::string> idfv_;
  std::string appId_;
  framework::HttpClient client_;
  engine::Subscription consentChanged_;
  int generation_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace crosspromo
