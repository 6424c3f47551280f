/*
 * Checks that the metadata service offers the privacy and terms links that suit the device
 * language, and that an outdated endpoint in its configuration is upgraded. The fixture caches a
 * configuration with default links and three localized sets; a test then sets a device locale,
 * initialises SystemLocaleProvider from it and only after that initialises the service. Locale,
 * bridge, provider and cached configuration are shared by the process, so the fixture resets them
 * after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "platform/locale/device_locale.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/metadata/application_metadata_service.hpp"
#include "src/framework/metadata/system_locale_provider.hpp"

namespace framework {
namespace {

class ApplicationMetadataTest : public ::testing::Test {
 protected:
  ApplicationMetadataTest() {
    platform::NativeBridge::Reset();
    platform::DeviceLocale::Install();
    // The first localized entry is written "DE" while the device reports "de", so the German rows
    // below hold only if language codes are compared without regard to case.
    ConfigTools::SetCachedConfig(ConfigTools::LoadConfig(std::optional<std::string>(R"({"core_applicationMetadata": {
        "privacyPolicyUrl": "https://example.com/privacy", "termsOfServiceUrl": "https://example.com/terms",
        "localizedUrls": [
          {"isoLanguageCode": "DE", "privacyPolicyUrl": "https://example.com/de/privacy", "termsOfServiceUrl": "https://example.com/de/terms"},
          {"isoLanguageCode": "fr", "privacyPolicyUrl": "https://example.com/fr/privacy", "termsOfServiceUrl": "https://example.com/fr/terms"},
          {"isoLanguageCode": "he", "privacyPolicyUrl": "https://example.com/he/privacy", "termsOfServiceUrl": "https://example.com/he/terms"}]}})")));
  }
  // Runs before engine_ is destroyed, since members outlive the destructor body, so the resets
  // happen while the engine still exists.
  ~ApplicationMetadataTest() override {
    platform::DeviceLocale::Reset();
    platform::NativeBridge::Reset();
    SystemLocaleProvider::Reset();
    ConfigTools::ResetConfigCache();
  }

  // The lambda is called at once, so the options are filled in before the engine is constructed
  // from them. The identifier is the one the service is expected to report.
  engine::Engine engine_{[] {
    engine::EngineOptions options;
    options.packageIdentifier = "com.example.game";
    return options;
  }()};
};

TEST_F(ApplicationMetadataTest, LinksFollowTheDeviceLanguage) {
  struct Row {
    std::optional<platform::LocaleInfo> device;
    const char* culture;
    const char* region;
    const char* privacy;
    const char* terms;
  };
  // Links follow the language alone: fr-CA gets the French ones, and en-GB, which has no entry,
  // gets the defaults. A missing region falls back to US while the culture stays "de", the older
  // code "iw" becomes "he", and a malformed or absent locale gives en-US.
  const Row rows[] = {
      {platform::LocaleInfo{"de", "DE"}, "de-DE", "DE", "https://example.com/de/privacy", "https://example.com/de/terms"},
      {platform::LocaleInfo{"fr", "CA"}, "fr-CA", "CA", "https://example.com/fr/privacy", "https://example.com/fr/terms"},
      {platform::LocaleInfo{"en", "GB"}, "en-GB", "GB", "https://example.com/privacy", "https://example.com/terms"},
      {platform::LocaleInfo{"de", ""}, "de", "US", "https://example.com/de/privacy", "https://example.com/de/terms"},
      {platform::LocaleInfo{"iw", "IL"}, "he-IL", "IL", "https://example.com/he/privacy", "https://example.com/he/terms"},
      {platform::LocaleInfo{"!?", "ZZZ"}, "en-US", "US", "https://example.com/privacy", "https://example.com/terms"},
      {std::nullopt, "en-US", "US", "https://example.com/privacy", "https://example.com/terms"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.culture);
    platform::DeviceLocale::Set(row.device);
    // Must follow Set and be repeated for each row, or the provider would still report the
    // previous locale.
    SystemLocaleProvider::Initialize();
    EXPECT_EQ(SystemLocaleProvider::CultureInfo().name, row.culture);
    EXPECT_EQ(SystemLocaleProvider::RegionInfo().name, row.region);
    ApplicationMetadataService service;
    service.Initialize();
    EXPECT_EQ(service.GetPrivacyPolicyUrl(), row.privacy);
    EXPECT_EQ(service.GetTermsOfServiceUrl(), row.terms);
    EXPECT_EQ(service.StoreApplicationIdentifier(), "com.example.game");
  }
}

TEST(ApplicationMetadataConfigNode, UpgradeVersionReplacesTheFormerEndpoint) {
  ApplicationMetadataConfigNode node;
  // The return value tells whether something was changed; a new node does not hold the former
  // endpoint, so there is nothing to replace.
  EXPECT_FALSE(node.UpgradeVersion());
  node.advertisingAttributionReportEndpoint = ApplicationMetadataConfigNode::kFormerAttributionReportEndpoint;
  EXPECT_TRUE(node.UpgradeVersion());
  EXPECT_EQ(node.advertisingAttributionReportEndpoint, ApplicationMetadataConfigNode::kDefaultAttributionReportEndpoint);
}

}  // namespace
}  // namespace framework
