#pragma once

#include <string>

#include "src/framework/config/config_node.hpp"

namespace crosspromo {

// The "CrossPromo.Vund" node: where the ad-queue server is and which units to ask it for.
class VundConfigNode : public framework::ConfigNode, public framework::IVersionedConfigNode {
 public:
  static constexpr const char* kKey = "CrossPromo.Vund";
  static constexpr const char* kDefaultServiceUrl = "https://crosspromo.example.com/";
  // The address older configurations hold, before the server moved to https.
  static constexpr const char* kLegacyServiceUrl = "http://crosspromo.example.com/";
  static constexpr const char* kDefaultBannerHtmlContainer = "https://content.example.com/crosspromo/banner.html";

  std::string serviceUrl = kDefaultServiceUrl;  // scheme, host and port; each request sets the path
  std::string appStoreId;                       // not read on this platform
  bool useDifferentAppIdInEditor = false;       // not read on this platform
  std::string applicationIdentifier;            // not read on this platform
  std::string editorIdfa = "11122233-0000-0000-0000-000000000000";  // not read on this platform
  std::string bannerHtmlContainer = kDefaultBannerHtmlContainer;     // the page that displays every banner
  bool queryForBanners = true;
  bool queryForEmbeddedSquare = true;
  bool queryForInterstitials = true;
  bool queryForRewarded = true;

  [[nodiscard]] std::string Key() const override { return kKey; }

  // Moves the plain-http default address to https; true when it changed something.
  bool UpgradeVersion() override {
    if (serviceUrl != kLegacyServiceUrl) return false;
    serviceUrl = kDefaultServiceUrl;
    return true;
  }

  static void DescribeFields(framework::FieldList<VundConfigNode>& fields) {
    fields.Add<&VundConfigNode::serviceUrl>("serviceUrl");
    fields.Add<&VundConfigNode::appStoreId>("appStoreId");
    fields.Add<&VundConfigNode::useDifferentAppIdInEditor>("useDifferentAppIdInEditor");
    fields.Add<&VundConfigNode::applicationIdentifier>("applicationIdentifier");
    fields.Add<&VundConfigNode::editorIdfa>("editorIdfa");
    fields.Add<&VundConfigNode::bannerHtmlContainer>("bannerHtmlContainer");
    fields.Add<&VundConfigNode::queryForBanners>("queryForBanners");
    fields.Add<&VundConfigNode::queryForEmbeddedSquare>("queryForEmbeddedSquare");
    fields.Add<&VundConfigNode::queryForInterstitials>("queryForInterstitials");
    fields.Add<&VundConfigNode::queryForRewarded>("queryForRewarded");
    fields.Base<framework::ConfigNode>();
  }
};

}  // namespace crosspromo
