/*
 * Fetches the ad queues from the ad server and hands them to the ad unit controllers as waterfall
 * entries. Initialization settles the advertising identifier first: an unknown consent status
 * waits for a change, a granted one asks the platform, and a denied one uses the all-zero
 * identifier. The query follows, with retries, and a successful answer is split by ad unit and
 * delivered. Work that outlives a suspension checks `alive_` and the generation number before it
 * touches the object, since both initialization and deinitialization start a new generation.
 */
#include "src/crosspromo/vund/vund_waterfall_source.hpp"

#include "src/crosspromo/realtime_delay.hpp"
#include "src/crosspromo/units/banner_controller.hpp"
#include "src/crosspromo/vund/vund_common.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/io/http_status_code.hpp"
#include "src/framework/json/json.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/metadata/application_metadata_service.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"

#include <type_traits>

namespace crosspromo {

using framework::ConsentStatus;
using framework::ConsentType;
using framework::Log;

namespace {

// The signature this platform never obtains: every value empty.
class EmptySignature final : public IAdSignature {
 public:
  explicit EmptySignature(SignResponse response) : response_(std::move(response)) {}
  [[nodiscard]] std::string Signature() const override { return response_.signature; }
  [[nodiscard]] std::string Nonce() const override { return response_.nonce; }
  [[nodiscard]] std::int64_t Timestamp() const override { return response_.timestamp; }
  [[nodiscard]] std::int16_t CampaignId() const override { return response_.campaignId; }
  // The response's `promotedApp` and `sourceApp` appear under the interface's names: the source
  // app is the promoting one.
  [[nodiscard]] std::string PromotedAppId() const override { return response_.promotedApp; }
  [[nodiscard]] std::string PromotingAppId() const override { return response_.sourceApp; }

 private:
  SignResponse response_;
};

constexpr const char* kNoConsentServiceWarning =
    "[vund] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.";

}  // namespace

VundWaterfallSource::VundWaterfallSource() : idfa_(vund::kZeroAdvertisingIdentifier) {}

VundWaterfallSource::~VundWaterfallSource() = default;

// Ignores its arguments and returns an already completed task, so a caller gets a non-null
// signature object without waiting.
framework::Task<std::shared_ptr<IAdSignature>> VundWaterfallSource::GetSkAdNetworkSignatureAsync(const std::string&, AdUnit,
                                                                                                 std::int16_t) {
  return framework::Task<std::shared_ptr<IAdSignature>>::FromResult(std::make_shared<EmptySignature>(SignResponse{}));
}

void VundWaterfallSource::Initialize(AdControllerLookup getAdController) {
  // Comes first, so that requests and subscriptions from an earlier initialization count as
  // outdated before the state below is replaced.
  ++generation_;
  getAdController_ = std::move(getAdController);
  auto config = framework::Core::Config();
  configNode_ = config ? config->GetDeserializedPropertyTree<VundConfigNode>(VundConfigNode::kKey) : std::make_shared<VundConfigNode>();
  auto* metadata = framework::Core::GetService<framework::IApplicationMetadataService>();
  // Stays empty without a metadata service, and `QueryServiceForAds` then sends nothing.
  appId_ = metadata != nullptr ? metadata->StoreApplicationIdentifier() : std::string();
  idfv_.reset();
  Log::Info("Initializing vund waterfall source");
  auto* consent = framework::Core::GetService<framework::IConsentService>();
  if (consent == nullptr) {
    Log::Warning(kNoConsentServiceWarning);
    (void)RequestIdentifierThenQuery();
    return;
  }
  // The present status and later changes go through the same handler, so both lead to the same
  // query.
  OnAdvertisingIdentifierStatus(consent->GetConsentStatus(ConsentType::AdvertisingIdentifier));
}

void VundWaterfallSource::Deinitialize() {
  // Outdates pending coroutines before the lookup and configuration they would use are released.
  // They notice after their next suspension and stop without delivering.
  ++generation_;
  consentChanged_.Reset();
  getAdController_ = nullptr;
  configNode_.reset();
}

void VundWaterfallSource::OnAdvertisingIdentifierStatus(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: {
      auto* consent = framework::Core::GetService<framework::IConsentService>();
      if (consent == nullptr) return;
      const int generation = generation_;
      std::weak_ptr<int> alive = alive_;
      // No query is sent while the status is unknown; this subscription resumes the work when the
      // user's choice arrives.
      consentChanged_ = consent->ConsentStatusChanged().Subscribe([this, alive, generation](ConsentType type, ConsentStatus changed) {
        if (alive.expired() || !Current(generation) || type != ConsentType::AdvertisingIdentifier) return;
        // Must precede the call below. If the new status is again unknown, that call subscribes
        // anew, and a reset after it would drop the new subscription.
        consentChanged_.Reset();
        OnAdvertisingIdentifierStatus(changed);
      });
      return;
    }
    case ConsentStatus::Granted: (void)RequestIdentifierThenQuery(); return;
    case ConsentStatus::Denied:
      // Denial affects only the identifier: ads are still requested, with the all-zero one.
      idfa_ = vund::kZeroAdvertisingIdentifier;
      QueryServiceForAds();
      return;
  }
}

framework::Task<void> VundWaterfallSource::RequestIdentifierThenQuery() {
  const int generation = generation_;
  std::weak_ptr<int> alive = alive_;
  const std::optional<std::string> identifier = co_await vund::RequestAdvertisingIdentifier(true);
  // The platform's answer may come after destruction or a new initialization, so this check
  // precedes any use of members.
  if (alive.expired() || !Current(generation)) co_return;
  // No answer and an empty answer are treated alike, and the query goes ahead in both cases.
  idfa_ = identifier && !identifier->empty() ? *identifier : vund::kZeroAdvertisingIdentifier;
  QueryServiceForAds();
}

// The order here is the order in the request: with only banners and rewarded ads enabled the
// result is "banner", "rewarded".
std::vector<std::string> VundWaterfallSource::AdUnitsToQuery(const VundConfigNode& node) {
  std::vector<std::string> units;
  if (node.queryForBanners) units.emplace_back("banner");
  if (node.queryForEmbeddedSquare) units.emplace_back("video");
  if (node.queryForInterstitials) units.emplace_back("interstitial");
  if (node.queryForRewarded) units.emplace_back("rewarded");
  return units;
}

void VundWaterfallSource::QueryServiceForAds() {
  // The configuration is absent after deinitialization.
  if (!configNode_) return;
  if (appId_.empty()) {
    Log::Warning("[vund] App Id is not set in Vund Config Node. Won't query service for ads.");
    return;
  }
  QueuePayload payload;
  payload.adUnits = AdUnitsToQuery(*configNode_);
  if (payload.adUnits.empty()) {
    Log::Warning(
        "[vund] There's no ad unit for which 'Use' is marked as 'true' in the Vund Config Node. Won't query service for ads.");
    return;
  }
  const std::optional<std::string> url = vund::ServiceAddress(configNode_->serviceUrl, "api/queue");
  // Also taken when an address is set but the remote URL policy does not allow it.
  if (!url) {
    Log::Warning("[vund] Service url is not set in Vund Config Node. Won't query service for ads.");
    return;
  }
  payload.idfa = idfa_;
  payload.idfv = idfv_;
  payload.appId = appId_;
  payload.regionCode = framework::SystemLocaleProvider::RegionInfo().name;
  payload.deviceLanguage = framework::SystemLocaleProvider::CultureInfo().TwoLetterLanguage();
  (void)QueryForAdUnitsQueue(*url, framework::Json::SerializeToString(payload));
}

// The text parameters are taken by value because the caller discards the task: references to its
// locals would dangle after the first suspension.
framework::Task<void> VundWaterfallSource::QueryForAdUnitsQueue(std::string url, std::string body) {
  const int generation = generation_;
  std::weak_ptr<int> alive = alive_;
  // Keeps the identifier contained in `body`, so log lines are masked correctly even if `idfa_` is
  // replaced during a wait.
  const std::string idfa = idfa_;
  try {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      Log::InfoFormat("Querying {0} on attempt {1} of {2}", url, attempt, kAttempts);
      int status = 0;
      std::optional<framework::HttpResponse> response;
      try {
        response = co_await client_.PostAsync(url, body, framework::JsonHttpContent::kMediaType);
      } catch (const framework::HttpRequestException&) {
        response.reset();  // no response: a failed attempt with status 0
      }
      if (alive.expired() || !Current(generation)) co_return;
      if (response) {
        status = response->StatusCode;
        // The same body would be sent again, so a retry is pointless. The log line quotes both the
        // request and the reply, hence the masking over the whole text.
        if (status == 400) {
          Log::Error(vund::MaskAdvertisingIdentifier("[vund] Bad Request. No retry attempts will be made.\nRequest sent:" + body +
                                                         "\nResponse received:" + response->Content,
                                                     idfa));
          co_return;
        }
        // Has to be tested before the general success check, because 204 is a success code too and
        // its empty body would be reported as a null response.
        if (status == 204) {
          Log::Info("[vund] queue request was successful, but no content is available for this app.");
          co_return;
        }
        if (response->IsSuccessStatusCode()) {
          // An exception from parsing or delivery goes to the outer handler, so a malformed answer
          // is logged and not retried.
          ProcessQueueResponse(response->Content);
          co_return;
        }
      }
      // Reached after a transport failure, with status 0, and after any other unsuccessful code,
      // such as 503.
      Log::WarningFormat("[vund] Could not fetch data from server on attempt {0} of {1}. Http return code: {2}. Waiting {3} seconds to retry.",
                         attempt, kAttempts, framework::HttpStatusCodeName(status), static_cast<int>(kRetryWaitSeconds));
      // Leaves before the delay, so n attempts have at most n - 1 waits between them.
      if (attempt == kAttempts) {
        Log::ErrorFormat("[vund] Could not fetch queue data after {0} failed attempts.", kAttempts);
        co_return;
      }
      try {
        co_await DelayRealtime(kRetryWaitSeconds);
      } catch (const framework::BrokenTaskError&) {
        co_return;  // the host went away
      }
      // The delay is another suspension, so the object's state is checked again before the next
      // attempt uses `client_`.
      if (alive.expired() || !Current(generation)) co_return;
    }
  } catch (const std::exception& error) {
    // An outdated request ends silently; its error no longer concerns the current initialization.
    if (alive.expired() || !Current(generation)) co_return;
    Log::ErrorFormat("[vund] Exception during communication with server.\n{0}", vund::MaskAdvertisingIdentifier(vund::ErrorText(error), idfa));
  }
}

void VundWaterfallSource::ProcessQueueResponse(const std::string& text) {
  // Skips leading whitespace so that a blank body or a padded "null" is recognised before parsing:
  // for "  null" the comparison starts at 2.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || text.compare(first, 4, "null") == 0) {
    Log::Warning("[vund] Queue response was successful, but the response body is null!");
    return;
  }
  const auto response = framework::Json::DeserializeFromString<QueueResponse>(text);
  if (response.appId != appId_) {
    Log::WarningFormat("[vund] Queue response has a different app id than queried!. Queried: `{0}` Got: `{1}`", appId_, response.appId);
  }
  // Caught in `QueryForAdUnitsQueue`, which logs it and ends the query without another attempt.
  if (!response.queueAdUnits) throw framework::FormatException("The queue response has no \"ad_units\" object.");
  const QueueAdUnits& units = *response.queueAdUnits;
  // The flags are checked again so that a unit that was not requested is neither delivered nor
  // warned about as empty.
  if (configNode_->queryForBanners) Deliver(AdUnit::Banner, units.banners, "banners");
  if (configNode_->queryForEmbeddedSquare) Deliver(AdUnit::EmbeddedSquare, units.embeddedSquares, "embedded squares");
  if (configNode_->queryForInterstitials) Deliver(AdUnit::Interstitial, units.interstitials, "interstitials");
  if (configNode_->queryForRewarded) Deliver(AdUnit::Rewarded, units.rewarded, "rewarded");
}

// Turns one unit's ads into waterfall entries and passes them on in a single call. The definition
// can stay in this source file because its uses are here, in `ProcessQueueResponse`.
template <typename Element>
void VundWaterfallSource::Deliver(AdUnit unit, const std::vector<Element>& elements, const char* unitName) {
  // Returns without calling the controller, so an empty queue does not replace its data with an
  // empty list.
  if (elements.empty()) {
    Log::WarningFormat("[vund] Response for {0} was successful, but the queue is empty!", unitName);
    return;
  }
  IAdUnitController* controller = getAdController_ ? getAdController_(unit) : nullptr;
  if (controller == nullptr) {
    Log::Error("[vund] Could not communicate with Ad Controller to set waterfalls data");
    return;
  }
  std::vector<WaterfallEntry> entries;
  entries.reserve(elements.size());
  for (const Element& element : elements) {
    WaterfallEntry entry;
    entry.internalId = element.appId;
    entry.targetPlacement = "default";
    entry.impressionUrl = element.impressionUrl;
    entry.clickUrl = element.clickUrl;
    entry.displayName = element.appName;
    entry.mediaType = element.mediaType;
    std::string content;
    // The choice must be made at compile time: banner assets have no `videoUrl` and embedded
    // squares no `htmlUrl`, so an ordinary `if` would not compile for every element type.
    if constexpr (std::is_same_v<Element, BannerQueueResponseElement>) {
      entry.hostAssetUrl = configNode_->bannerHtmlContainer;
      // The comparison is strict: a width of 728 takes the iPad banner, while exactly 700 takes
      // the standard one.
      content = BannerController::GetSupportedBannerSize().x > 700 ? element.assets.ipadBannerUrl : element.assets.standardBannerUrl;
    } else if constexpr (std::is_same_v<Element, EmbeddedSquareQueueResponseElement>) {
      content = element.assets.videoUrl;
    } else {
      // Interstitials and rewarded ads share this branch because both use
      // `HtmlVideoAssetCollection`.
      entry.hostAssetUrl = element.assets.htmlUrl;
      content = element.assets.videoUrl;
    }
    // The key is "video" for every unit, so a banner's address is stored under it as well.
    entry.contentAssetsUrl["video"] = content;
    entry.creationId = content;
    entries.push_back(std::move(entry));
  }
  // Entries keep the order of the server's queue.
  controller->SetWaterfallsData(entries);
}

}  // namespace crosspromo
