/*
 * Settings that choose the consent views and the status store. ConsentService reads the node
 * during initialization, resolves the view names in the type registry and passes the store name to
 * ConsentStatusController. A wrong name is therefore reported at start-up, not by the compiler.
 */
#pragma once

#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"
#include "src/framework/consent/consent_types.hpp"

namespace framework {

// Which view asks for which kinds, and whether it asks at start-up.
struct ConsentTypeViewConfiguration {
  // May combine kinds: 3 means PrivacyPolicy and Analytics share this view.
  ConsentType consentType = ConsentType::None;
  std::string consentViewTypeName;
  // Only kinds whose status is still Unknown are asked for at start-up.
  bool askForConsentAutomatically = false;

  static void DescribeFields(FieldList<ConsentTypeViewConfiguration>& fields) {
    fields.Add<&ConsentTypeViewConfiguration::consentType>("consentType");
    fields.Add<&ConsentTypeViewConfiguration::consentViewTypeName>("consentViewTypeName");
    fields.Add<&ConsentTypeViewConfiguration::askForConsentAutomatically>("askForConsentAutomatically");
  }
};

// The "consent" node.
class ConsentConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "consent";

  std::vector<ConsentTypeViewConfiguration> consentTypeViewConfigurations;
  std::string consentManagementViewTypeName;
  // If no store can be created from this name, kinds other than the advertising identifier read as
  // Unknown.
  std::string consentStatusDataTypeName;
  // For users of the advertising identifier; the consent service does not read it.
  bool maskAdvertisingIdentifierValueWhenNotRequired = true;

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(FieldList<ConsentConfigNode>& fields) {
    fields.Add<&ConsentConfigNode::consentTypeViewConfigurations>("consentTypeViewConfigurations");
    fields.Add<&ConsentConfigNode::consentManagementViewTypeName>("consentManagementViewTypeName");
    fields.Add<&ConsentConfigNode::consentStatusDataTypeName>("consentStatusDataTypeName");
    fields.Add<&ConsentConfigNode::maskAdvertisingIdentifierValueWhenNotRequired>("maskAdvertisingIdentifierValueWhenNotRequired");
    fields.Base<ConfigNode>();
  }
};

}  // namespace framework
