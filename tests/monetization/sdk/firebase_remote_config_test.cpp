#include <gtest/gtest.h>

#include "sdk_fixture.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"

namespace {

using sdk::FirebaseRemoteConfig;
using sdk_testing::SdkFixture;

class RemoteConfigTest : public SdkFixture {
 protected:
  void SetUp() override {
    MakeGranted();
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add([this] { ++fetched_; });
    FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent.Add([this] { ++failed_; });
  }
  // Asks for a fetch and lets its answer arrive.
  void Fetch() {
    FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
    StepSeconds(0.5f);
  }
  int fetched_ = 0;
  int failed_ = 0;
};

TEST_F(RemoteConfigTest, ListAnswersReplaceTheWholeMap) {
  Remote().Set("A", "1");
  Remote().Set("B", "2");
  Start();
  StepSeconds(0.5f);  // the start-up fetch
  EXPECT_EQ(fetched_, 1);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("B"), "2");
  EXPECT_EQ(Remote().MinimumFetchInterval(), 3600);
  Remote().Clear();  // an answer without "B"
  Remote().Set("A", "3");
  Fetch();
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "3");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("B"), "");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("never"), "");
  EXPECT_GT(platform::NativeBridge::ReleasedHandles(), 0);
}

// A broken answer keeps the previous values and counts as a failed fetch.
TEST_F(RemoteConfigTest, ARepeatedKeyOrMalformedJsonKeepsTheOldValues) {
  Remote().Set("A", "1");
  Start();
  StepSeconds(0.5f);
  ASSERT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "1");
  Remote().AddDuplicate("A", "2");
  Fetch();
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "1");
  Remote().answer = platform::RemoteConfig::Answer::Json;
  Remote().rawJson = "{\"A\": 7,";
  Fetch();
  EXPECT_EQ(failed_, 2);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "1");
  EXPECT_EQ(fetched_, 1);
  EXPECT_TRUE(FirebaseRemoteConfig::FirebaseConfigFetched());
}

// An answer nested 100,000 levels deep passes the stand-in as it is and is refused by the
// receiver as malformed, whether the depth is in a value or at the root.
TEST_F(RemoteConfigTest, AnAnswerNestedTooDeepIsAFailedFetch) {
  Remote().Set("A", "1");
  Start();
  StepSeconds(0.5f);
  ASSERT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "1");
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Remote().answer = platform::RemoteConfig::Answer::Json;
  for (const std::string& text : {R"({"A": )" + deep + "}", deep}) {
    Remote().rawJson = text;
    Fetch();
  }
  EXPECT_EQ(failed_, 2);
  EXPECT_EQ(fetched_, 1);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("A"), "1");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "nested deeper than 512 levels"));
}

TEST_F(RemoteConfigTest, JsonValuesAreTakenAsText) {
  Remote().answer = platform::RemoteConfig::Answer::Json;
  Remote().rawJson = R"({"n": 5, "t": true, "f": false, "x": 1.5, "s": "text"})";
  Start();
  StepSeconds(0.5f);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("n"), "5");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("t"), "True");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("f"), "False");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("x"), "1.5");
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("s"), "text");
  // Empty JSON keeps the values and still reports a fetch.
  auto* config = FirebaseRemoteConfig::Instance();
  config->ConfigJsonReceiver("");
  EXPECT_EQ(fetched_, 2);
  EXPECT_EQ(FirebaseRemoteConfig::GetValueForKey("n"), "5");
}

// Without the wrapper class the failure is logged and counts as a failed fetch; the provider
// check goes on to start the ads.
TEST_F(RemoteConfigTest, AMissingWrapperClassIsAFailedFetch) {
  platform::NativeBridge::UnregisterClass(platform::RemoteConfig::kClassName);
  Start();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Firebase Remote Config failed to load com.vellmar.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig class"));
  EXPECT_EQ(failed_, 1);
  StepSeconds(0.2f);
  EXPECT_TRUE(sdk::SCSDK::InitializationComplete());
}

// With "initialize_after_remote_config" the ads wait for the fetch, which a failure releases.
TEST_F(RemoteConfigTest, TheAdsWaitForRemoteConfigWhenAsked) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    MakeGranted(testing_support::FastStartPlist("<key>initialize_after_remote_config</key><string>TRUE</string>"));
    Remote().fetchSeconds = 1.0f;
    if (fails) Remote().answer = platform::RemoteConfig::Answer::Fail;
    Start();
    StepSeconds(0.5f);
    EXPECT_FALSE(sdk::SCSDK::InitializationComplete());
    StepSeconds(0.6f);
    EXPECT_TRUE(sdk::SCSDK::InitializationComplete());
  }
}

}  // namespace
