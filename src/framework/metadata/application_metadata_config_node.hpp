/*
 * Holds an application's configured links, their per-language variants, an attribution endpoint
 * and store data. DescribeFields binds each member to the name it has in the configuration, and
 * the initial values stand when no configuration loads, since ApplicationMetadataService then
 * builds a plain node. UpgradeVersion moves a node that still carries the former default endpoint
 * to the current one.
 */
#pragma once

#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"

namespace framework {

// The privacy-policy and terms-of-service links for one device language.
struct LocalizedPrivacyPolicyUrls {
  // For a device culture of "de-DE" the text compared with this code is "de", so an entry written
  // as "de-DE" does not match.
  std::string isoLanguageCode;  // two-letter ISO 639-1
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;

  // The quoted names are the configuration's spelling and are separate from the member names;
  // changing one cuts existing configurations off from that field.
  static void DescribeFields(FieldList<LocalizedPrivacyPolicyUrls>& fields) {
    fields.Add<&LocalizedPrivacyPolicyUrls::isoLanguageCode>("isoLanguageCode");
    fields.Add<&LocalizedPrivacyPolicyUrls::privacyPolicyUrl>("privacyPolicyUrl");
    fields.Add<&LocalizedPrivacyPolicyUrls::termsOfServiceUrl>("termsOfServiceUrl");
  }
};

// The "core_applicationMetadata" node.
class ApplicationMetadataConfigNode : public ConfigNode, public IVersionedConfigNode {
 public:
  static constexpr const char* kKey = "core_applicationMetadata";
  // The attribution-report endpoint, and the one older configurations carried.
  static constexpr const char* kDefaultAttributionReportEndpoint = "https://attribution.example.com/report";
  static constexpr const char* kFormerAttributionReportEndpoint = "https://attribution.example.com/v1/report";

  int companyIndex = 0;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
  std::string advertisingAttributionReportEndpoint = kDefaultAttributionReportEndpoint;
  std::string appStoreId;

  [[nodiscard]] std::string Key() const override { return kKey; }

  // Replaces the former default endpoint with the current one.
  bool UpgradeVersion() override {
    // The comparison is exact, so any other endpoint is kept. A second call returns false, because
    // the value is then the current default.
    if (advertisingAttributionReportEndpoint != kFormerAttributionReportEndpoint) return false;
    advertisingAttributionReportEndpoint = kDefaultAttributionReportEndpoint;
    return true;
  }

  static void DescribeFields(FieldList<ApplicationMetadataConfigNode>& fields) {
    fields.Add<&ApplicationMetadataConfigNode::companyIndex>("companyIndex");
    fields.Add<&ApplicationMetadataConfigNode::termsOfServiceUrl>("termsOfServiceUrl");
    fields.Add<&ApplicationMetadataConfigNode::privacyPolicyUrl>("privacyPolicyUrl");
    fields.Add<&ApplicationMetadataConfigNode::localizedUrls>("localizedUrls");
    fields.Add<&ApplicationMetadataConfigNode::advertisingAttributionReportEndpoint>("advertisingAttributionReportEndpoint");
    fields.Add<&ApplicationMetadataConfigNode::appStoreId>("appStoreId");
    fields.Base<ConfigNode>();
  }
};

}  // namespace framework
