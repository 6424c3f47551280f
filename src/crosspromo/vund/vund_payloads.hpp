/*
 * Describes the JSON bodies exchanged with the ad server as plain structs. Each struct lists its
 * members in `DescribeFields`, where an alias gives the server's spelling if it differs from the
 * member's name. The waterfall source fills `QueuePayload` and reads `QueueResponse`, whose nested
 * units hold one list of ads per kind, typed by the assets that kind needs. The impression target
 * fills `EventPayload`.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/framework/json/json_fields.hpp"

// The ad server's request and response bodies. Keys are written in the order listed, a null
// text as `null`.
namespace crosspromo {

// POST "api/queue".
struct QueuePayload {
  // The all-zero identifier when consent is denied or the platform gave none, so the field is not
  // sent empty.
  std::string idfa;
  std::optional<std::string> idfv;  // always null on this platform
  std::string appId;
  std::string regionCode;
  std::string deviceLanguage;
  // Built from the configuration's query flags. The embedded square goes by "video" here, and an
  // empty list is not sent: the query is dropped instead.
  std::vector<std::string> adUnits;  // "banner", "video", "interstitial", "rewarded"

  static void DescribeFields(framework::FieldList<QueuePayload>& fields) {
    fields.Add<&QueuePayload::idfa>("idfa");
    fields.Add<&QueuePayload::idfv>("idfv");
    fields.Add<&QueuePayload::appId>("appId").Alias("app_id");
    fields.Add<&QueuePayload::regionCode>("regionCode").Alias("device_region");
    fields.Add<&QueuePayload::deviceLanguage>("deviceLanguage").Alias("device_language");
    fields.Add<&QueuePayload::adUnits>("adUnits").Alias("ad_units");
  }
};

// The identity every event carries, after the event's own keys.
struct PayloadBase {
  // The value chosen for the single event, which may be the all-zero identifier even while the
  // target holds a real one.
  std::string idfa;
  std::optional<std::string> idfv;
  std::string appId;

  // The aliases differ from those of `QueuePayload` ("tracking_idfa" here, plain "idfa" there), so
  // the two cannot share one description without changing a key.
  static void DescribeFields(framework::FieldList<PayloadBase>& fields) {
    fields.Add<&PayloadBase::idfa>("idfa").Alias("tracking_idfa");
    fields.Add<&PayloadBase::idfv>("idfv").Alias("tracking_idfv");
    fields.Add<&PayloadBase::appId>("appId").Alias("app_id");
  }
};

// POST "api/event": an impression ("display").
struct EventPayload : PayloadBase {
  // The impression target leaves this default in place.
  std::string eventType = "display";
  std::string adUnitType;  // "default" for the embedded square, else the unit's name
  std::string promotedAppName;
  std::string promotedAppId;
  // Filled from the displayed ad's media type.
  std::string promotedAppType;
  std::string clickTrackingUrl;
  // Filled from the displayed ad's `creationId`. The waterfall source sets an entry's `creationId`
  // to its content address, which is why an id can serve as an asset here.
  std::string assetUrl;

  static void DescribeFields(framework::FieldList<EventPayload>& fields) {
    fields.Add<&EventPayload::eventType>("eventType").Alias("event_type");
    fields.Add<&EventPayload::adUnitType>("adUnitType").Alias("placement_name");
    fields.Add<&EventPayload::promotedAppName>("promotedAppName").Alias("promoted_app_name");
    fields.Add<&EventPayload::promotedAppId>("promotedAppId").Alias("promoted_app_id");
    fields.Add<&EventPayload::promotedAppType>("promotedAppType").Alias("promoted_app_type");
    fields.Add<&EventPayload::clickTrackingUrl>("clickTrackingUrl").Alias("url");
    fields.Add<&EventPayload::assetUrl>("assetUrl").Alias("asset");
    // Comes last because fields are written in the order listed: the identity keys then follow the
    // event's own.
    fields.Base<PayloadBase>();
  }
};

// Two renditions of one banner. The waterfall source uses the iPad one when the supported banner
// width is above 700, else the standard one.
struct BannerAssetCollection {
  std::string standardBannerUrl;
  std::string ipadBannerUrl;
  static void DescribeFields(framework::FieldList<BannerAssetCollection>& fields) {
    fields.Add<&BannerAssetCollection::standardBannerUrl>("standardBannerUrl").Alias("standard");
    fields.Add<&BannerAssetCollection::ipadBannerUrl>("ipadBannerUrl").Alias("ipad");
  }
};

// The assets of interstitials and rewarded ads.
struct HtmlVideoAssetCollection {
  // Becomes the entry's host asset, the page, while `videoUrl` becomes its content.
  std::string htmlUrl;
  std::string videoUrl;
  static void DescribeFields(framework::FieldList<HtmlVideoAssetCollection>& fields) {
    fields.Add<&HtmlVideoAssetCollection::htmlUrl>("htmlUrl").Alias("html");
    fields.Add<&HtmlVideoAssetCollection::videoUrl>("videoUrl").Alias("video");
  }
};
using InterstitialAssetCollection = HtmlVideoAssetCollection;
using RewardedAssetCollection = HtmlVideoAssetCollection;

// Has no page address, so an entry made from it gets a content address and no host asset.
struct EmbeddedSquareAssetCollection {
  std::string videoUrl;
  static void DescribeFields(framework::FieldList<EmbeddedSquareAssetCollection>& fields) {
    fields.Add<&EmbeddedSquareAssetCollection::videoUrl>("videoUrl").Alias("video");
  }
};

// One ad of a unit's queue in the response.
template <typename Assets>
struct QueueResponseElement {
  // The id belonging to this ad, which becomes the entry's `internalId`. The app the queue was
  // requested for is in `QueueResponse::appId`.
  std::string appId;
  std::string appName;
  std::string clickUrl;
  std::string impressionUrl;
  std::string mediaType;
  Assets assets;

  static void DescribeFields(framework::FieldList<QueueResponseElement>& fields) {
    // `FieldList<QueueResponseElement>` depends on `Assets`, so the `template` keyword is
    // required: without it the `<` after `Add` would be parsed as a comparison.
    fields.template Add<&QueueResponseElement::appId>("appId").Alias("app_id");
    fields.template Add<&QueueResponseElement::appName>("appName").Alias("app_name");
    fields.template Add<&QueueResponseElement::clickUrl>("clickUrl").Alias("click_url");
    fields.template Add<&QueueResponseElement::impressionUrl>("impressionUrl").Alias("impression_url");
    fields.template Add<&QueueResponseElement::mediaType>("mediaType").Alias("app_type");
    fields.template Add<&QueueResponseElement::assets>("assets");
  }
};
using BannerQueueResponseElement = QueueResponseElement<BannerAssetCollection>;
using InterstitialQueueResponseElement = QueueResponseElement<InterstitialAssetCollection>;
using RewardedQueueResponseElement = QueueResponseElement<RewardedAssetCollection>;
using EmbeddedSquareQueueResponseElement = QueueResponseElement<EmbeddedSquareAssetCollection>;

// Lists one vector per kind of ad, in the order received. The element types differ by their
// assets, and the waterfall source picks how to build an entry from that type, so a new kind needs
// its own element type and a branch there.
struct QueueAdUnits {
  std::vector<BannerQueueResponseElement> banners;
  std::vector<InterstitialQueueResponseElement> interstitials;
  std::vector<RewardedQueueResponseElement> rewarded;
  std::vector<EmbeddedSquareQueueResponseElement> embeddedSquares;

  static void DescribeFields(framework::FieldList<QueueAdUnits>& fields) {
    // The aliases are the same words `QueuePayload::adUnits` sends: asking for "video" is answered
    // under "video", which fills `embeddedSquares`. A changed name has to change on both sides.
    fields.Add<&QueueAdUnits::banners>("banners").Alias("banner");
    fields.Add<&QueueAdUnits::interstitials>("interstitials").Alias("interstitial");
    fields.Add<&QueueAdUnits::rewarded>("rewarded");
    fields.Add<&QueueAdUnits::embeddedSquares>("embeddedSquares").Alias("video");
  }
};

// The answer to "api/queue".
struct QueueResponse {
  // Compared with the app id that was sent; a difference is only logged and the ads are still
  // used.
  std::string appId;
  std::shared_ptr<QueueAdUnits> queueAdUnits;  // null when the answer has no "ad_units"

  static void DescribeFields(framework::FieldList<QueueResponse>& fields) {
    fields.Add<&QueueResponse::appId>("appId").Alias("app");
    fields.Add<&QueueResponse::queueAdUnits>("queueAdUnits").Alias("ad_units");
  }
};

// The signing exchange this platform never performs.
struct SignRequest {
  std::string promotedAppId;
  std::string sourceAppId;
  std::string adUnit;
  std::string apiVersion = "2.1";
  std::int16_t fidelityType = 0;

  static void DescribeFields(framework::FieldList<SignRequest>& fields) {
    fields.Add<&SignRequest::promotedAppId>("promotedAppId").Alias("promoted_app_id");
    fields.Add<&SignRequest::sourceAppId>("sourceAppId").Alias("source_app_id");
    fields.Add<&SignRequest::adUnit>("adUnit").Alias("ad_unit");
    fields.Add<&SignRequest::apiVersion>("apiVersion").Alias("api_version");
    fields.Add<&SignRequest::fidelityType>("fidelityType").Alias("fidelity_type");
  }
};

// Left at its defaults it has empty texts and zero numbers, which is the form the waterfall source
// wraps as its empty signature.
struct SignResponse {
  std::string promotedApp;
  std::string sourceApp;
  std::string nonce;
  std::string signature;
  std::int16_t campaignId = 0;
  std::int64_t timestamp = 0;

  static void DescribeFields(framework::FieldList<SignResponse>& fields) {
    fields.Add<&SignResponse::promotedApp>("promotedApp").Alias("promoted_app");
    fields.Add<&SignResponse::sourceApp>("sourceApp").Alias("source_app");
    fields.Add<&SignResponse::nonce>("nonce");
    fields.Add<&SignResponse::signature>("signature");
    fields.Add<&SignResponse::campaignId>("campaignId").Alias("campaign_id");
    fields.Add<&SignResponse::timestamp>("timestamp");
  }
};

}  // namespace crosspromo
