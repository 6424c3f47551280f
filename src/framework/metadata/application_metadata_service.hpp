#pragma once

#include <memory>
#include <string>

#include "src/framework/core/core_service.hpp"
#include "src/framework/metadata/application_metadata_config_node.hpp"

namespace framework {

// The application's store identifier and its privacy-policy and terms-of-service links.
class IApplicationMetadataService {
 public:
  virtual ~IApplicationMetadataService() = default;
  [[nodiscard]] virtual std::string StoreApplicationIdentifier() const = 0;
  [[nodiscard]] virtual std::string GetPrivacyPolicyUrl() const = 0;
  [[nodiscard]] virtual std::string GetTermsOfServiceUrl() const = 0;
};

// Reads the package identifier from the engine and the "core_applicationMetadata" node when it
// initialises. A link is the one of the first localized entry whose language equals the
// device's (ignoring case), else the node's default.
class ApplicationMetadataService final : public CoreService, public IApplicationMetadataService {
 public:
  static constexpr const char* kTypeName = "Orvantis.ApplicationMetadata.ApplicationMetadataService";

  [[nodiscard]] std::string StoreApplicationIdentifier() const override { return storeApplicationIdentifier_; }
  [[nodiscard]] std::string GetPrivacyPolicyUrl() const override;
  [[nodiscard]] std::string GetTermsOfServiceUrl() const override;

 protected:
  void InitializeService() override;
  void DeinitializeService() override {}

 private:
  // The entry for the device's language, or null.
  [[nodiscard]] const LocalizedPrivacyPolicyUrls* LocalizedEntry() const;

  std::string storeApplicationIdentifier_;
  std::shared_ptr<ApplicationMetadataConfigNode> node_;
};

}  // namespace framework
