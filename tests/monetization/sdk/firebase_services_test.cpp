/*
 * Drives crash reporting, messaging and the analytics binding through the SDK and judges them
 * mostly by the calls recorded on the native bridge. Each test first makes a host with chosen
 * consents, then sets up the device or removes wrapper classes, and only then starts the SDK, so
 * that start-up meets those conditions. Answers and pushed messages come in later frames, so the
 * tests step the clock before they look.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/android_activity.hpp"
#include "platform/device/device_utils.hpp"
#include "platform/firebase/firebase_messaging.hpp"
#include "sdk_fixture.hpp"
#include "src/monetization/sdk/android_firebase_messaging_service.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/firebase_services.hpp"
#include "src/monetization/sdk/sc_core_modules.hpp"

namespace {

using sdk::SCSDK;
using sdk_testing::SdkFixture;

class FirebaseServices : public SdkFixture {
 protected:
  // Filters the bridge's record by method and keeps the order of the calls, so callers can read
  // positions: front() is the earliest and size() - 2 the last but one. The result is a copy taken
  // at that moment; ask again after further calls.
  std::vector<platform::NativeCall> CrashCalls(const std::string& method) {
    std::vector<platform::NativeCall> calls;
    for (const auto& call : platform::NativeBridge::CallsTo(platform::kCrashlyticsClass))
      if (call.method == method) calls.push_back(call);
    return calls;
  }
  sdk::IFirebaseMessagingService& Messaging() {
    sdk::IFirebaseMessagingService* messaging = SCSDK::FirebaseMessaging();
    // Call this after Start(), as the reference needs an existing service. A fatal ASSERT cannot
    // be used here, because it leaves the function with a plain return and this one has a value to
    // give back.
    EXPECT_NE(messaging, nullptr);
    return *messaging;
  }
};

// Crash reporting is a framework service: at start the SDK's version and every module are its
// custom keys, then the consent decides the collection.
TEST_F(FirebaseServices, CrashReportingStartsWithTheModulesAndFollowsTheConsent) {
  // 1 is consent given and 2 is consent refused. The exact call counts below hold in both passes
  // only because every Make begins with an empty call record.
  for (const int analytics : {1, 2}) {
    SCOPED_TRACE(analytics == 1 ? "granted" : "denied");
    Make(testing_support::FastStartPlist(), {{"PrivacyPolicy", 1}, {"Analytics", analytics}, {"Profiling", 1}, {"Over16YearsOld", 1}});
    Start();
    Step(2);
    ASSERT_NE(SCSDK::FirebaseCrashlytics(), nullptr);
    EXPECT_TRUE(SCSDK::FirebaseCrashlytics()->IsInitialized());
    std::vector<std::string> keys;
    for (const auto& call : CrashCalls("setCustomKey")) keys.push_back(platform::TextOf(platform::ArgAt(call.args, 0)));
    // One key for the version plus one for each module. This is fatal on failure because the next
    // checks read the list by position.
    ASSERT_EQ(keys.size(), 1u + sdk::SCCoreModules().size());
    EXPECT_EQ(keys.front(), "SCSDK Version");
    EXPECT_EQ(platform::TextOf(platform::ArgAt(CrashCalls("setCustomKey").front().args, 1)), "1.31.0 - VIZED");
    // Pins the end of the module list in its order: a module appended after these three has to be
    // added here as well.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
              (std::vector<std::string>{"Bundle Version", "Product Name", "Application Identifier"}));
    const auto collection = CrashCalls("setCrashlyticsCollectionEnabled");
    ASSERT_EQ(collection.size(), 1u);
    // The collection switch is sent in both passes, true for 1 and false for 2; a refusal is
    // passed on explicitly and not left to a default.
    EXPECT_EQ(platform::FlagOf(platform::ArgAt(collection[0].args, 0)), analytics == 1);
  }
  // The facade's calls keep their value types; initialising again only warns.
  SCSDK::CrashlyticsSetCustomKey("laps", 3);
  // The f suffix matters: the check below looks for a float in the argument, not a double.
  SCSDK::CrashlyticsSetCustomKey("speed", 1.5f);
  SCSDK::CrashlyticsLogException(std::runtime_error("boom"));
  // The host is still the one of the last pass, where analytics was refused, so these keys cross
  // the bridge even with collection off. Both calls are the newest: "laps" with its int 3 sits at
  // size() - 2 and "speed" with its float 1.5 at the back.
  const auto typed = CrashCalls("setCustomKey");
  EXPECT_TRUE(std::holds_alternative<int>(platform::ArgAt(typed[typed.size() - 2].args, 1)));
  EXPECT_TRUE(std::holds_alternative<float>(platform::ArgAt(typed.back().args, 1)));
  SCSDK::FirebaseCrashlytics()->Initialize();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "It's already initialized."));
  EXPECT_EQ(platform::TextOf(platform::ArgAt(CrashCalls("logException").back().args, 0)), "boom");
}

// The installation token is asked of the analytics wrapper and raised when it comes.
TEST_F(FirebaseServices, TheInstallationTokenArrivesByMessage) {
  MakeGranted();
  Start();
  std::string token;
  sdk::FirebaseManager::FirebaseAuthTokenReceived.Add([&](const std::string& value) { token = value; });
  sdk::FirebaseBinding::RequestFirebaseInstallationAuthToken();
  // The request returns before its answer, so nothing may have been raised yet; the two frames
  // below bring it.
  EXPECT_TRUE(token.empty());
  Step(2);
  EXPECT_EQ(token, "standin-installation-token");
  EXPECT_EQ(sdk::FirebaseManager::FirebaseInstallationAuthToken, token);
  EXPECT_EQ(sdk::FirebaseBinding::GetAppInstanceId(), "standin-app-instance-id");
}

// A missing wrapper class is logged and the calls do nothing; the game goes on.
TEST_F(FirebaseServices, MissingWrapperClassesAreLoggedAndDoNothing) {
  MakeGranted();
  platform::NativeBridge::UnregisterClass(platform::kCrashlyticsClass);
  platform::NativeBridge::UnregisterClass(platform::FirebaseMessaging::kClassName);
  Start();
  Step(2);
  EXPECT_NO_THROW(SCSDK::CrashlyticsLogMessage("hello"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "com.vellmar.sdk.firebase.FCrashlytics cannot be opened"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "VMFirebaseMessagingService cannot be opened"));
  // Being initialised says nothing about the native side: the service reports true without its
  // class, and its token simply stays empty.
  EXPECT_TRUE(Messaging().IsInitialized());
  EXPECT_TRUE(Messaging().PushToken().empty());
  EXPECT_NO_THROW(Messaging().ClearNotifications());
}

// The push token reaches attribution's uninstall measurement, at once or when it comes; not
// without analytics consent.
TEST_F(FirebaseServices, ThePushTokenGoesToAttributionWithConsent) {
  const struct {
    const char* name;
    int analytics;
    float tokenSeconds;  // the token's answer after start-up
    bool sent;
  } rows[] = {
      {"token before attribution", 1, 0.0f, true},
      {"token after attribution", 1, 3.0f, true},
      {"analytics denied", 2, 0.0f, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Make(testing_support::FastStartPlist(), {{"PrivacyPolicy", 1}, {"Analytics", row.analytics}, {"Profiling", 1}, {"Over16YearsOld", 1}});
    // Set before Start(), so that the delay already applies when start-up asks for the token.
    platform::FirebaseMessaging::Installed()->tokenSeconds = row.tokenSeconds;
    Start();
    StepSeconds(1.0f);
    // One second in, a delay of 0 s has delivered and a delay of 3 s has not. The further three
    // seconds make 4 s in all, enough for every row.
    EXPECT_EQ(Messaging().PushToken().empty(), row.tokenSeconds > 1.0f);
    StepSeconds(3.0f);
    EXPECT_EQ(Messaging().PushToken(), "standin-push-token");
    // The refused row also holds its push token by now; consent stops only the hand-over to
    // attribution.
    EXPECT_EQ(Attribution().UninstallToken(), row.sent ? "standin-push-token" : "");
  }
}

// A JSON object replaces the data and raises the event once, with the number 2 stored as the text
// "2". Text that does not parse, or is nested too deep, raises nothing and leaves the earlier data
// in place.
TEST_F(FirebaseServices, PushedMessagesReplaceTheData) {
  MakeGranted();
  Start();
  StepSeconds(1.0f);
  int received = 0;
  Messaging().MessageReceived().Add([&] { ++received; });
  platform::FirebaseMessaging::Push(R"({"vellmar.offer":"bike7","count":2})");
  Step(2);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(Messaging().GetData(), (std::map<std::string, std::string>{{"count", "2"}, {"vellmar.offer", "bike7"}}));
  platform::FirebaseMessaging::Push("{not json");
  Step(2);
  EXPECT_EQ(received, 1);
  // The brackets balance, so it is the depth of 100,000 and not the syntax that gets this message
  // refused.
  platform::FirebaseMessaging::Push(R"({"deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
  Step(2);
  EXPECT_EQ(received, 1);
  EXPECT_TRUE(Messaging().HasData());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "not a JSON object"));
}

// The opening intent's message is taken once per message id; its data still replaces.
TEST_F(FirebaseServices, IntentExtrasAreDeDuplicatedByMessageId) {
  MakeGranted();
  Start();
  StepSeconds(1.0f);
  int received = 0;
  Messaging().MessageReceived().Add([&] { ++received; });
  auto activity = platform::AndroidActivity::Installed();
  activity->intentExtras = {{{"google.message_id", "m1"}, {"vellmar.offer", "bike7"}, {"from", "server"}}};
  Messaging().Fetch();
  EXPECT_EQ(received, 1);
  // The message id and "from" do not reach the data; only the game's own key is left.
  EXPECT_EQ(Messaging().GetData(), (std::map<std::string, std::string>{{"vellmar.offer", "bike7"}}));
  activity->intentExtras = {{{"google.message_id", "m1"}, {"vellmar.offer", "bike8"}}};
  Messaging().Fetch();
  EXPECT_EQ(received, 1);
  EXPECT_EQ(Messaging().GetData().at("vellmar.offer"), "bike8");
  activity->intentExtras = {{{"vellmar.offer", "bike9"}}};  // no message id: nothing changes
  Messaging().Fetch();
  EXPECT_EQ(Messaging().GetData().at("vellmar.offer"), "bike8");
  activity->intentExtras.reset();
  Messaging().Fetch();
  EXPECT_TRUE(log_.Contains("Intent extras null"));
  activity->failing = true;
  EXPECT_NO_THROW(Messaging().Fetch());
  EXPECT_EQ(received, 1);
}

// With only the phone maker's services: no analytics and no messaging start, crash reporting
// still runs, once-events still store their flag.
// Remote config then reports a failed fetch at once, so ads waiting for it still start.
TEST_F(FirebaseServices, OnlyThePhoneMakersServicesSwitchAnalyticsAndMessagingOff) {
  MakeGranted(testing_support::FastStartPlist("<key>initialize_after_remote_config</key><string>TRUE</string>"));
  platform::DeviceUtils::Installed()->hmsOnly = true;
  int failed = 0;
  sdk::FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add([&] { ++failed; });
  Start();
  StepSeconds(2.0f);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(SCSDK::InitializationComplete());
  sdk::FirebaseBinding::LogEventOnce("testEvent");
  sdk::FirebaseBinding::SetProperty("campaign", "x");
  // The flag's key is built around the event name: "testEvent" is stored as
  // "event_testEvent_tracked". The next line finds a flag for an event this test never logs, so
  // start-up tracks that one itself.
  EXPECT_EQ(Host().GetSettings().GetInt("event_testEvent_tracked", 0), 1);
  EXPECT_EQ(Host().GetSettings().GetInt("event_no_tablet_tracked", 0), 1);
  // Two getters may still reach the analytics wrapper; a logged event or property would fail here
  // and print its method name.
  for (const auto& call : platform::NativeBridge::CallsTo(platform::FirebaseAnalytics::kClassName))
    EXPECT_TRUE(call.method == "getAppInstanceId" || call.method == "getFirebaseInstallationAuthToken") << call.method;
  EXPECT_TRUE(platform::NativeBridge::CallsTo(platform::FirebaseMessaging::kClassName).empty());
  EXPECT_FALSE(CrashCalls("setCustomKey").empty());
  EXPECT_TRUE(Messaging().IsInitialized());
}

}  // namespace
