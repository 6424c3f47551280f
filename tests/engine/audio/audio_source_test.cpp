/*
 * Checks when a voice plays, where its position stands and how plays are counted, using one voice
 * with a half-second clip. Position advances with unscaled frame time, and play requests that are
 * refused are not counted on the clip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/engine.hpp"

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // Registered before the voice loads it, since loading an unknown path gives null.
    engine_.GetResources().RegisterAsset("Sounds/beep", std::make_shared<engine::AudioClip>("beep", 0.5f));
    voice_ = engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
    voice_->clip = engine_.GetResources().Load<engine::AudioClip>("Sounds/beep");
  }
  ~AudioSourceTest() override { engine_.Quit(); }

  engine::Engine engine_;
  engine::AudioSource* voice_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysFromTheStartUntilTheClipEndsAndCountsPlays) {
  // Moves the clock off zero first, so a position of 0 after Play is measured from the play and
  // not from the engine's start.
  engine_.Step(0.1f);
  voice_->Play();
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_FLOAT_EQ(voice_->Time(), 0.0f);
  engine_.StepFrames(3, 0.1f);
  EXPECT_NEAR(voice_->Time(), 0.3f, 1e-5f);
  voice_->Play();  // restarts from 0 while playing
  EXPECT_FLOAT_EQ(voice_->Time(), 0.0f);
  // Five frames of 0.1 s reach the clip's 0.5 s and end it. The restart counts as a play of its
  // own, hence 2.
  engine_.StepFrames(5, 0.1f);
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->clip->Plays(), 2);
}

TEST_F(AudioSourceTest, PositionRunsOnUnscaledTimeAndLoopsWrap) {
  engine_.GetClock().SetTimeScale(0.0f);
  voice_->loop = true;
  voice_->Play();
  // 0.7 s on a looping 0.5 s clip wraps to 0.2 s, although the time scale is 0.
  engine_.StepFrames(7, 0.1f);
  EXPECT_TRUE(voice_->IsPlaying());
  EXPECT_NEAR(voice_->Time(), 0.2f, 1e-4f);
  voice_->Stop();
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_FLOAT_EQ(voice_->Time(), 0.0f);
}

TEST_F(AudioSourceTest, AVoiceWithoutAClipIsSilent) {
  auto* silent = engine::GameObject::Create("Silent")->AddComponent<engine::AudioSource>();
  silent->Play();
  EXPECT_FALSE(silent->IsPlaying());
  EXPECT_EQ(engine_.GetResources().Load<engine::AudioClip>("Sounds/missing"), nullptr);
}

// A voice plays only while its object is active in the scene and it is enabled; switching either
// off stops it.
TEST_F(AudioSourceTest, AVoiceFollowsItsObjectsActiveState) {
  voice_->loop = true;
  engine::GameObject* parent = engine::GameObject::Create("Parked");
  voice_->GetTransform().SetParent(&parent->GetTransform());
  // Only the parent is switched off, so the voice has to heed its ancestors' state as well as its
  // own.
  parent->SetActive(false);
  voice_->Play();
  EXPECT_FALSE(voice_->IsPlaying());
  EXPECT_EQ(voice_->clip->Plays(), 0);
  parent->SetActive(true);
  voice_->Play();
  EXPECT_TRUE(voice_->IsPlaying());
  parent->SetActive(false);
  EXPECT_FALSE(voice_->IsPlaying());
  parent->SetActive(true);
  EXPECT_FALSE(voice_->IsPlaying());  // switching on again does not resume it
  voice_->Play();
  voice_->SetEnabled(false);
  EXPECT_FALSE(voice_->IsPlaying());
  voice_->Play();
  EXPECT_FALSE(voice_->IsPlaying());
  // Two plays were accepted, one after the parent came back and one before the voice was disabled;
  // the two refused ones add nothing.
  EXPECT_EQ(voice_->clip->Plays(), 2);
}

}  // namespace
