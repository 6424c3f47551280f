/*
 * Checks the parameter store of the animation controller and the clip player's timing, fading and
 * blending. Clips advance with the engine's scaled clock, so the tests step frames of a fixed
 * length and ask which clips still play.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_state_controller.hpp"
#include "engine/animation/clip_player.hpp"
#include "engine/engine.hpp"

namespace {

class AnimationTest : public ::testing::Test {
 protected:
  // Quits the engine while the member is still alive; it is destroyed only after this body.
  ~AnimationTest() override { engine_.Quit(); }
  engine::Engine engine_;
};

TEST_F(AnimationTest, AnimationStateControllerKeepsParametersByName) {
  auto* animator = engine::GameObject::Create("Rider")->AddComponent<engine::AnimationStateController>();
  EXPECT_FALSE(animator->HasParameter("Stunt"));
  // An unknown name reads as 0 and needs no declaration before it is set.
  EXPECT_FLOAT_EQ(animator->GetFloat("Bends_value"), 0.0f);
  animator->SetFloat("Bends_value", -0.4f);
  animator->SetBool("Stunt", true);
  animator->SetTrigger("Wave_trigger");
  // Triggers are counted, not merged, so setting one twice gives 2.
  animator->SetTrigger("Wave_trigger");
  EXPECT_FLOAT_EQ(animator->GetFloat("Bends_value"), -0.4f);
  EXPECT_TRUE(animator->GetBool("Stunt"));
  EXPECT_EQ(animator->TriggerCount("Wave_trigger"), 2);
  animator->SetBool("Stunt", false);
  EXPECT_FALSE(animator->GetBool("Stunt"));
}

TEST_F(AnimationTest, ClipPlayerPlaysCrossFadesAndEndsClipsOnGameTime) {
  auto* player = engine::GameObject::Create("Model")->AddComponent<engine::ClipPlayer>();
  // The first clip added is the one Play() without a name starts.
  player->AddClip("shake", 0.5f);
  player->AddClip("ride", 1.0f, true);
  player->AddClip("left", 1.0f, true);
  EXPECT_FALSE(player->Play("missing"));
  EXPECT_TRUE(player->Play());  // the default clip
  EXPECT_TRUE(player->IsPlaying("shake"));
  // 0.3 s is inside the 0.5 s clip; three more frames make 0.6 s and end it.
  engine_.StepFrames(3, 0.1f);
  EXPECT_TRUE(player->IsPlaying());
  engine_.StepFrames(3, 0.1f);
  EXPECT_FALSE(player->IsPlaying("shake"));

  player->CrossFade("ride", 0.5f);
  player->CrossFade("ride", 0.5f);  // already fading in: no restart
  EXPECT_EQ(player->StartCount("ride"), 1);
  player->CrossFade("left", 0.5f);
  EXPECT_FALSE(player->IsPlaying("ride"));
  EXPECT_TRUE(player->IsPlaying("left"));
  EXPECT_EQ(player->CurrentClip(), "left");

  engine_.GetClock().SetTimeScale(0.0f);
  player->Play("shake");
  // A full second of frames, twice the clip's length, would end it if unscaled time counted.
  engine_.StepFrames(10, 0.1f);
  EXPECT_TRUE(player->IsPlaying("shake"));  // game time stands still

  // Unlike CrossFade, this leaves the running clip playing.
  player->Blend("ride", 0.25f);
  EXPECT_FLOAT_EQ(player->Weight("ride"), 0.25f);
  EXPECT_TRUE(player->IsPlaying("shake"));
}

}  // namespace
