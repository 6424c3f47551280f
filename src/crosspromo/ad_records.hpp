#pragma once

#include <map>
#include <string>

namespace crosspromo {

// One ad as a waterfall source hands it to a unit controller.
struct WaterfallEntry {
  std::string internalId;  // the promoted app's identifier
  std::string targetPlacement;
  std::string hostAssetUrl;                           // the remote page that displays the ad, or empty
  std::map<std::string, std::string> contentAssetsUrl;  // "video": the remote content file
  std::string impressionUrl;
  std::string clickUrl;
  std::string displayName;
  std::string creationId;  // the content file's address
  std::string mediaType;
};

// The ad on screen, as impression and click targets see it.
struct DisplayedAdInfo {
  std::string placementIdentifier;
  std::string creationId;
  std::string promotedAppId;
  std::string promotedAppName;
  std::string clickTrackingUrl;
  std::string impressionTrackingUrl;
  std::string promotedMediaType;
};

// What an ad filter decides on.
struct AdFilterArgs {
  std::string bundleId;
  std::string numericId;
  std::string advertisingIdentifier;
  std::string idfv;
  std::string name;
};

}  // namespace crosspromo
