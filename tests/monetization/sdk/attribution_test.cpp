/*
 * Checks how attribution results reach the rest of the SDK: the simulated attribution network
 * answers, late or not at all, and the tests read the analytics user properties, the stored ad
 * source and the number of times the received-data event was raised. The answer and its delay are
 * set before the start, and handlers are added as soon as the attribution provider exists, ahead
 * of the data. The remaining tests send the native callbacks by hand, open a store page through
 * the provider and make sure that disabled conversion reporters stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sdk_fixture.hpp"
#include "src/monetization/sdk/apps_flyer_provider.hpp"
#include "src/monetization/sdk/conversion_reporter.hpp"

namespace {

using sdk::SCSDK;
using sdk_testing::SdkFixture;

class AttributionTest : public SdkFixture {
 protected:
  // Analytics keeps a list of writes in which a name can occur repeatedly. The map keeps the last
  // value written for each name, so a test that cares about earlier writes has to read the list
  // itself.
  std::map<std::string, std::string> Properties() {
    std::map<std::string, std::string> properties;
    for (const auto& [name, value] : Analytics()->UserProperties()) properties[name] = value;
    return properties;
  }
};

TEST_F(AttributionTest, ConversionDataBecomesTheUserProperties) {
  // Only the status "Non-organic" together with a media source yields that source; other statuses,
  // or a missing source, yield "organic". Data without a status sets no network at all, and data
  // that is not a dictionary sets nothing but still counts as received.
  const struct {
    const char* name;
    const char* data;  // nullptr: no answer (the 10 s time-out)
    std::map<std::string, std::string> properties;
    const char* stored;  // "SCSDK_ad_source"; nullptr: not written
  } rows[] = {
      {"paid", R"({"af_status":"Non-organic","media_source":"net_a","campaign":"spring"})",
       {{"ad_network", "net_a"}, {"campaign", "spring"}}, "net_a"},
      {"non-organic without a source", R"({"af_status":"Non-organic"})", {{"ad_network", "organic"}}, "organic"},
      {"another status", R"({"af_status":"Whatever","media_source":"net_a"})", {{"ad_network", "organic"}}, "organic"},
      {"campaign only", R"({"campaign":"spring"})", {{"campaign", "spring"}}, nullptr},
      {"not a dictionary", "[1,2]", {}, nullptr},
      {"no answer", nullptr, {{"ad_network", "unknown"}}, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MakeGranted();
    if (row.data) {
      Attribution().conversionData = row.data;
    } else {
      Attribution().conversionData.reset();
    }
    Start();
    int raised = 0;
    // The provider does not exist right after the start and is dereferenced on the next line. The
    // handler also has to be in place before the answer arrives, or the count would miss it.
    StepUntil([] { return SCSDK::Attribution() != nullptr; }, 1.0f);
    SCSDK::Attribution()->ReceivedConversionData.Add([&] { ++raised; });
    // Without an answer the event comes from the 10 s time-out, so the wait has to go past it.
    StepSeconds(row.data ? 2.0f : 10.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(SCSDK::Attribution()->HasConversionData());
    EXPECT_EQ(Properties(), row.properties);
    // The fallback "-" tells a key that was never written from one that holds a value. The
    // time-out's "unknown" goes to analytics but is not stored.
    EXPECT_EQ(Host().GetSettings().GetString("SCSDK_ad_source", "-"), row.stored ? row.stored : "-");
  }
}

// Data 12 s after start: the time-out has said "unknown", the late data overwrites it and the
// event comes a second time.
TEST_F(AttributionTest, LateDataAfterTheTimeOutOverwritesIt) {
  MakeGranted();
  Attribution().conversionData = R"({"af_status":"Non-organic","media_source":"net_a"})";
  Attribution().conversionSeconds = 12.0f;
  Start();
  StepUntil([] { return SCSDK::Attribution() != nullptr; }, 1.0f);
  int raised = 0;
  SCSDK::Attribution()->ReceivedConversionData.Add([&] { ++raised; });
  // This stops between the time-out at 10 s and the data at 12 s; the 2 s stepped further down
  // then carry the clock past the data.
  StepSeconds(10.5f);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Properties().at("ad_network"), "unknown");
  // Initialization does not wait for the late answer.
  EXPECT_TRUE(SCSDK::InitializationComplete());
  StepSeconds(2.0f);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(Properties().at("ad_network"), "net_a");
  // The list of writes proves the order, which the map would hide behind the last value.
  std::vector<std::string> networks;
  for (const auto& [name, value] : Analytics()->UserProperties())
    if (name == "ad_network") networks.push_back(value);
  EXPECT_EQ(networks, (std::vector<std::string>{"unknown", "net_a"}));
}

TEST_F(AttributionTest, TheOtherCallbacksAreLoggedAndTheStoreIsOpenedThroughTheSdk) {
  MakeGranted();
  Start();
  StepUntil([] { return SCSDK::Attribution() != nullptr; }, 1.0f);
  // Native code reports back by object name, method name and one text argument, so the callbacks
  // can be raised here without the real library.
  for (const char* callback : {"onAppOpenAttribution", "onAppOpenAttributionFailure", "onInviteLinkGenerated",
                               "onInviteLinkGeneratedFailure"})
    platform::NativeBridge::SendMessageToObject(sdk::AppsFlyerProvider::kObjectName, callback, "x1");
  // The link comes back as a callback of its own, which is why a few frames are stepped before the
  // log is read.
  SCSDK::Attribution()->AttributeAndOpenStore("com.example.other", "cross", {{"pid", "overtake"}});
  Step(2);
  for (const char* line : {"onAppOpenAttribution: x1", "onAppOpenAttributionFailure: x1", "onInviteLinkGenerated: x1",
                           "onInviteLinkGeneratedFailure: x1", "onOpenStoreLinkGenerated: market://details?id=com.example.other"})
    EXPECT_TRUE(log_.Contains(line)) << line;
  const std::vector<std::string>& calls = Attribution().Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AttributeAndOpenStore com.example.other cross pid=overtake AppsFlyerProvider"),
            calls.end());
}

// Both conversion reporters are created disabled; the mid-core one when the property list asks.
TEST_F(AttributionTest, ConversionReportersStayDisabled) {
  for (const bool midCore : {false, true}) {
    SCOPED_TRACE(midCore ? "mid-core" : "default");
    MakeGranted(testing_support::FastStartPlist(midCore ? "<key>SC_MidCore</key><string>TRUE</string>" : ""));
    Start();
    // The instance is asked for again in each round, since every round builds a new SDK.
    sdk::ConversionReporter* reporter = sdk::ConversionReporter::Instance();
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(dynamic_cast<sdk::MidCoreConversionReporter*>(reporter) != nullptr, midCore);
    EXPECT_FALSE(reporter->Enabled());
    int updates = 0;
    reporter->ConversionValueUpdate.Add([&](int) { ++updates; });
    reporter->UpdateConversionValue(3.0f);
    reporter->IapPurchased("coins");
    reporter->SubscriptionPurchased("vip");
    // One check after all three calls covers the direct update, the purchase and the subscription:
    // none may raise the event while the reporter is disabled.
    EXPECT_EQ(updates, 0);
  }
}

}  // namespace
