/*
 * Answers requests for the application's legal links from data captured at initialisation.
 * InitializeService fills the identifier and the node; the getters then ask LocalizedEntry for an
 * entry in the device's language and fall back to the node's general link. The language is looked
 * up on each request, so a later change in SystemLocaleProvider takes effect without initialising
 * again.
 */
#include "src/framework/metadata/application_metadata_service.hpp"

#include <cctype>

#include "engine/core/engine.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"

namespace framework {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

void ApplicationMetadataService::InitializeService() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  // With no engine running the identifier stays empty and initialisation goes on.
  storeApplicationIdentifier_ = engine != nullptr ? engine->PackageIdentifier() : std::string();
  std::shared_ptr<Config> config = ConfigTools::TryLoadConfig();
  node_ = config ? config->GetDeserializedPropertyTree<ApplicationMetadataConfigNode>(ApplicationMetadataConfigNode::kKey)
                 : std::make_shared<ApplicationMetadataConfigNode>();
}

// The result points into the list held by node_, so it must not be kept beyond a new
// initialisation.
const LocalizedPrivacyPolicyUrls* ApplicationMetadataService::LocalizedEntry() const {
  if (!node_ || node_->localizedUrls.empty()) return nullptr;
  const std::string language = SystemLocaleProvider::CultureInfo().TwoLetterLanguage();
  for (const LocalizedPrivacyPolicyUrls& entry : node_->localizedUrls)
    if (EqualsIgnoringCase(entry.isoLanguageCode, language)) return &entry;
  return nullptr;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl() const {
  // A matching entry decides the result even when its link is empty; the general link serves the
  // case of no match.
  if (const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry()) return entry->privacyPolicyUrl;
  return node_ ? node_->privacyPolicyUrl : std::string();
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl() const {
  if (const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry()) return entry->termsOfServiceUrl;
  return node_ ? node_->termsOfServiceUrl : std::string();
}

}  // namespace framework
