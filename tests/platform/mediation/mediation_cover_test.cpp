#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {
namespace {

class MediationCoverTest : public ::testing::Test {
 protected:
  MediationCoverTest() { NativeBridge::Reset(); }
  ~MediationCoverTest() override { NativeBridge::Reset(); }
  void StepSeconds(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine_.Step(1.0f / 60.0f);
  }
  engine::Engine engine_;
};

// A shown interstitial or rewarded video covers the screen until it closes: a finger down is
// cancelled and a new press does not reach the game meanwhile.
TEST_F(MediationCoverTest, AnAdOnScreenCoversTheScreenUntilItCloses) {
  MediationSdk& network = MediationSdk::Of(engine_);
  engine::InputState& input = engine_.GetInput();
  network.InitializeSdk();
  StepSeconds(0.2f);
  network.LoadInterstitial("i");
  network.LoadRewardedAd("r");
  StepSeconds(0.6f);
  ASSERT_TRUE(network.IsInterstitialReady("i") && network.IsRewardedAdReady("r"));
  input.PressFinger(0, {10, 10});
  network.ShowInterstitial("i", "GAMEOVER");
  EXPECT_TRUE(input.ScreenCovered());
  engine_.Step(1.0f / 60.0f);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Canceled);
  StepSeconds(network.interstitialSeconds + 0.1f);
  EXPECT_FALSE(network.InterstitialOnScreen());
  EXPECT_FALSE(input.ScreenCovered());
  network.closeEarly = true;
  network.ShowRewardedAd("r", "CONTINUE");
  EXPECT_TRUE(input.ScreenCovered());
  StepSeconds(network.videoSeconds * 0.5f + 0.1f);
  EXPECT_FALSE(input.ScreenCovered());
}

}  // namespace
}  // namespace platform
