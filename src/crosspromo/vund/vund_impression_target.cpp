/*
 * Reports displayed ads to the ad server as events. Initialization fetches the advertising
 * identifier when consent allows, and again whenever that consent is granted later. An impression
 * then passes the consent and address checks, is filled into an event payload and is posted once,
 * with failures logged and not retried. Until an identifier arrives, the all-zero one set at
 * construction is used.
 */
#include "src/crosspromo/vund/vund_impression_target.hpp"

#include "engine/core/engine.hpp"
#include "src/crosspromo/vund/vund_common.hpp"
#include "src/crosspromo/vund/vund_config_node.hpp"
#include "src/crosspromo/vund/vund_payloads.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/io/http_status_code.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::ConsentStatus;
using framework::ConsentType;
using framework::Log;

VundImpressionTarget::VundImpressionTarget() : idfa_(vund::kZeroAdvertisingIdentifier) {}

VundImpressionTarget::~VundImpressionTarget() = default;

std::string VundImpressionTarget::PlacementName(AdUnit unit) {
  switch (unit) {
    case AdUnit::EmbeddedSquare: return "default";
    case AdUnit::Banner: return "banner";
    case AdUnit::Interstitial: return "interstitial";
    case AdUnit::Rewarded: return "rewarded";
  }
  // Reached only by a value outside the four units; it is then named like the embedded square.
  return "default";
}

void VundImpressionTarget::Initialize() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  appId_ = engine != nullptr ? engine->PackageIdentifier() : std::string();
  // With no value set, the event carries a null "idfv".
  idfv_.reset();
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  if (consent == nullptr) {
    Log::Warning("[vund] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.");
    (void)RequestIdentifier();
    return;
  }
  if (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Granted) (void)RequestIdentifier();
  // The subscription's callback and the coroutine hold only a weak reference to `alive_`, so once
  // the target is destroyed they see it expired and leave its members alone.
  std::weak_ptr<int> alive = alive_;
  consentChanged_ = consent->ConsentStatusChanged().Subscribe([this, alive](ConsentType type, ConsentStatus status) {
    if (!alive.expired() && type == ConsentType::AdvertisingIdentifier && status == ConsentStatus::Granted) (void)RequestIdentifier();
  });
}

void VundImpressionTarget::Deinitialize() { consentChanged_.Reset(); }

framework::Task<void> VundImpressionTarget::RequestIdentifier() {
  std::weak_ptr<int> alive = alive_;
  const std::optional<std::string> identifier = co_await vund::RequestAdvertisingIdentifier(false);
  // With no answer from the platform the stored identifier stays as it was, so a failed repeat
  // request does not wipe an earlier one.
  if (alive.expired() || !identifier) co_return;
  // An empty answer would send "" as the identifier; the all-zero one stands in instead.
  idfa_ = identifier->empty() ? vund::kZeroAdvertisingIdentifier : *identifier;
}

framework::Task<bool> VundImpressionTarget::ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) {
  // An ad with its own impression URL is declined here, which keeps it from being reported to this
  // server as well.
  if (!adInfo.impressionTrackingUrl.empty()) co_return false;
  // Works on a copy: a missing consent zeroes only this event's identifier, while `idfa_` keeps
  // its value for impressions shown after consent is granted.
  std::string idfa = idfa_;
  if (auto* consent = framework::Core::GetService<framework::IConsentService>()) {
    // Only an explicit denial stops the event, so an unknown analytics status still sends it. The
    // identifier check below is stricter: anything but granted, unknown included, zeroes it.
    if (consent->GetConsentStatus(ConsentType::Analytics) == ConsentStatus::Denied) co_return false;
    if (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) != ConsentStatus::Granted) idfa = vund::kZeroAdvertisingIdentifier;
  }
  auto config = framework::Core::Config();
  // Without a configuration a default node is used, so the default service address applies.
  const auto node = config ? config->GetDeserializedPropertyTree<VundConfigNode>(VundConfigNode::kKey) : std::make_shared<VundConfigNode>();
  const std::optional<std::string> url = vund::ServiceAddress(node->serviceUrl, "api/event");
  if (!url) {
    Log::Warning("[vund] Service url is not set in Vund Config Node. Won't query service for ads.");
    co_return false;
  }
  EventPayload payload;
  payload.adUnitType = PlacementName(adUnit);
  payload.promotedAppName = adInfo.promotedAppName;
  payload.promotedAppId = adInfo.promotedAppId;
  payload.promotedAppType = adInfo.promotedMediaType;
  payload.clickTrackingUrl = adInfo.clickTrackingUrl;
  payload.assetUrl = adInfo.creationId;
  payload.idfa = idfa;
  payload.idfv = idfv_;
  payload.appId = appId_;
  // `Send` gets the identifier that went into this body, so masking matches what a reply could
  // echo, even if `idfa_` changes meanwhile.
  co_await Send(*url, framework::Json::SerializeToString(payload), idfa);
  // True means the event was handed to `Send`, not that the server accepted it: `Send` logs a
  // failure and returns normally.
  co_return true;
}

// A server may echo the request, so every line is masked like the queue's.
framework::Task<void> VundImpressionTarget::Send(std::string url, std::string body, std::string idfa) {
  try {
    const framework::HttpResponse response = co_await client_.PostAsync(url, body, framework::JsonHttpContent::kMediaType);
    if (!response.IsSuccessStatusCode()) {
      Log::ErrorFormat("[vund] Impression event failed server-side.\nHttp code:{0}\nMessage:\n{1}",
                       framework::HttpStatusCodeName(response.StatusCode), vund::MaskAdvertisingIdentifier(response.Content, idfa));
    }
  } catch (const framework::HttpRequestException& error) {
    // This handler must stay ahead of the general one, so that a transport failure is logged as a
    // warning and other exceptions as errors.
    Log::WarningFormat("[vund] Failed to send impression event.\nException:{0}\nMessage:\n{1}", "HttpClient",
                       vund::MaskAdvertisingIdentifier(error.what(), idfa));
  } catch (const std::exception& error) {
    Log::ErrorFormat("[vund] Impression event failed client-side.\nException:{0}\nMessage:\n{1}", vund::ErrorTypeName(error),
                     vund::MaskAdvertisingIdentifier(error.what(), idfa));
  }
}

}  // namespace crosspromo
