/*
 * Tests the SDK's small Android helpers through the simulated native bridge: device region,
 * installed apps, the Wi-Fi settings screen and the building of bundles. Each test starts a
 * consented SDK, changes the state of the simulated platform objects and looks at the answer, the
 * recorded native calls or the log. Where a platform object is made to fail, the helper has to
 * answer with a default or log the error, and no exception may reach the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/android_activity.hpp"
#include "platform/device/device_utils.hpp"
#include "platform/native/android_objects.hpp"
#include "platform/package_manager/installed_apps.hpp"
#include "sdk_fixture.hpp"
#include "src/monetization/sdk/android_utils.hpp"
#include "src/monetization/sdk/device_region_mechanism.hpp"
#include "src/monetization/sdk/whitelist_mechanism.hpp"

namespace {

using sdk::DeviceRegionMechanism;
using sdk::SCSDK;
using sdk::WhitelistMechanism;
using sdk_testing::SdkFixture;

class DeviceUtilities : public SdkFixture {};

TEST_F(DeviceUtilities, TheRegionComesFromTheUtilityClassThroughTheTable) {
  // The three-letter code is looked up without regard to case, not cut to two letters: ISR gives
  // IL, not IS. A code missing from the table gives US, and so does a code that already has two
  // letters, such as DE.
  const struct {
    const char* isoCountry;
    const char* region;
  } rows[] = {
      {"DEU", "DE"}, {"deu", "DE"}, {"GBR", "GB"}, {"ISR", "IL"}, {"MAC", "MO"}, {"SRB", "RS"}, {"ZWE", "ZW"},
      {"TAJ", "TJ"},  // the table's own entries, unlike today's standard
      {"SCG", "CS"}, {"TJK", "US"},  // Tajikistan's standard code is not in the table
      {"FJI", "US"}, {"", "US"},     {"DE", "US"},
  };
  MakeGranted();
  Start();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.isoCountry);
    // The country changes while the same SDK keeps running, so the region has to be read anew on
    // each call.
    platform::DeviceUtils::Installed()->isoCountry = row.isoCountry;
    EXPECT_EQ(SCSDK::GetDeviceRegion(), row.region);
  }
  // Without the utility class the region is the default, and the failure is logged.
  platform::NativeBridge::UnregisterClass(platform::DeviceUtils::kClassName);
  EXPECT_EQ(SCSDK::GetDeviceRegion(), "US");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "com.qor.tirnaandroidnative.Utils"));
}

TEST_F(DeviceUtilities, InstalledAppsAreAskedOfThePackageManager) {
  MakeGranted();
  Start();
  platform::InstalledApps& apps = platform::InstalledApps::Of(Host());
  WhitelistMechanism* whitelist = WhitelistMechanism::instance();
  ASSERT_NE(whitelist, nullptr);
  EXPECT_FALSE(whitelist->HasApp("com.example.game"));
  EXPECT_FALSE(WhitelistMechanism::IsFbInstalled());
  apps.Install("com.example.game");
  apps.Install("com.facebook.lite");
  EXPECT_TRUE(whitelist->HasApp("com.example.game"));
  // Drops the calls made by the checks above, leaving only those of the next one.
  platform::NativeBridge::ClearCalls();
  EXPECT_TRUE(WhitelistMechanism::IsFbInstalled());
  // The four packages in their order, up to the first one installed.
  std::vector<std::string> asked;
  for (const auto& call : platform::NativeBridge::CallsTo("android.content.pm.PackageManager"))
    asked.push_back(platform::TextOf(platform::ArgAt(call.args, 0)));
  // The search stops at the third package because it is installed; the fourth is never asked for.
  EXPECT_EQ(asked, (std::vector<std::string>{"com.facebook.orca", "com.facebook.mlite", "com.facebook.lite"}));
  // A platform error answers false.
  apps.failing = true;
  EXPECT_FALSE(whitelist->HasApp("com.example.game"));
  // Cleared so that the next checks depend on the failing activity alone. The apps are still
  // installed, so a false answer can only come from the error.
  apps.failing = false;
  platform::AndroidActivity::Installed()->failing = true;
  EXPECT_FALSE(whitelist->HasApp("com.example.game"));
  EXPECT_FALSE(WhitelistMechanism::IsFbInstalled());
}

TEST_F(DeviceUtilities, WifiSettingsAreOpenedFromTheActivity) {
  MakeGranted();
  Start();
  SCSDK::ShowWifiSettings();
  EXPECT_EQ(platform::AndroidActivity::Installed()->StartedActions(), (std::vector<std::string>{"android.settings.WIFI_SETTINGS"}));
  platform::AndroidActivity::Installed()->failing = true;
  // The platform error is caught inside the call and shows up only in the log.
  EXPECT_NO_THROW(SCSDK::ShowWifiSettings());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "SCSDK::ShowWifiSettings"));
}

// Each value is put by its own type; nothing and empty text are left out, numeric zero is not.
TEST_F(DeviceUtilities, BundlesKeepTheValueTypes) {
  MakeGranted();
  Start();
  std::shared_ptr<platform::NativeObject> bundle = sdk::AndroidUtils::CreateAndroidBundleFromDictionary(
      {{"a", 1}, {"b", std::string("x")}, {"c", std::monostate{}}, {"zero", 0}, {"empty", std::string()}, {"f", false},
       {"g", 2.5}, {"h", 5LL}});
  auto* entries = dynamic_cast<platform::AndroidBundle*>(bundle.get());
  ASSERT_NE(entries, nullptr);
  std::vector<std::string> kinds;
  // The index of the variant shows which type was stored, so a number put in as the wrong type
  // would be noticed.
  for (const auto& [key, value] : entries->Entries()) kinds.push_back(key + ":" + std::to_string(value.index()));
  // Variant indices: 1 bool, 2 int, 3 long long, 5 double, 6 text.
  EXPECT_EQ(kinds, (std::vector<std::string>{"a:2", "b:6", "zero:2", "f:1", "g:5", "h:3"}));
}

}  // namespace
