/*
 * Tests the sound switch, the voices it gates, the icons that show it and the looping tire sound.
 * The fixture resets the game statics and registers the clips, then StartController creates a
 * controller, subscribes to its notifications and steps once so that its start runs. The switch
 * lives in the "Sound" setting, so a test that wants a certain start state writes that key before
 * calling StartController. Playback is judged through the voices: whether one is playing, its
 * volume, and how often its clip was played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "content/audio/sound_clips.hpp"
#include "engine/audio/audio.hpp"
#include "src/run/presentation/screeching_tires.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/run/presentation/sound_indicators_changer.hpp"
#include "support/game_statics.hpp"
#include "support/scene_fixture.hpp"

namespace {

using Sound = game::SoundController::SoundType;

class SoundControllerTest : public testing_support::SceneFixture {
 protected:
  SoundControllerTest() {
    testing_support::ResetGameStatics();
    content::RegisterSoundClips(Host());
  }
  // Quits before resetting, so whatever the quit runs still finds this test's statics, and the
  // next test starts from fresh ones.
  ~SoundControllerTest() override {
    Host().Quit();
    testing_support::ResetGameStatics();
  }

  // Creates the controller and lets it start, recording every switch notification.
  game::SoundController& StartController() {
    sound_ = engine::GameObject::Create("SoundController")->AddComponent<game::SoundController>();
    // Subscribed before the step, because the start itself raises a notification that would
    // otherwise be missing from raised_.
    sound_->SoundStateChanged.Add(sound_, [this](bool on) { raised_.push_back(on); });
    Step();
    return *sound_;
  }

  // Dangles once a test destroys the controller, until the next StartController. raised_ keeps
  // growing across controllers unless the test clears it.
  game::SoundController* sound_ = nullptr;
  std::vector<bool> raised_;
};

TEST_F(SoundControllerTest, TheSwitchIsReadAtStartStoredAndAnnounced) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // Only a stored 1 or a missing key means on. 7 reads as off and is written back as 0.
  for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{7, false}}) {
    SCOPED_TRACE(c.stored ? *c.stored : -1);
    // The previous round's start stored a value, so the key is removed to keep each case
    // independent of the order.
    engine::Settings::DeleteKey("Sound");
    if (c.stored) engine::Settings::SetInt("Sound", *c.stored);
    raised_.clear();
    game::SoundController& sound = StartController();
    EXPECT_EQ(sound.SoundOn(), c.on);
    // The default of -1 differs from both valid values, so a start that stored nothing would fail
    // here.
    EXPECT_EQ(engine::Settings::GetInt("Sound", -1), c.on ? 1 : 0);
    EXPECT_EQ(raised_, std::vector<bool>{c.on});
    engine::DestroyImmediate(&sound.GetGameObject());
  }
}

TEST_F(SoundControllerTest, SetAndSwitchRaiseOnEveryCall) {
  game::SoundController& sound = StartController();
  sound.SetSound(true);
  sound.SwitchSound();
  EXPECT_FALSE(sound.SoundOn());
  EXPECT_EQ(engine::Settings::GetInt("Sound", -1), 0);
  sound.SwitchSound();
  EXPECT_TRUE(sound.SoundOn());
  // The entries are the start, the SetSound that changed nothing, and the two switches.
  EXPECT_EQ(raised_, (std::vector<bool>{true, true, false, true}));
}

// Before the controller starts nothing is stored; a switch then reads the missing key as on.
TEST_F(SoundControllerTest, SwitchWithoutAStoredKeyTurnsSoundOff) {
  // Built by hand, because StartController steps the scene and the start would store the key
  // first.
  auto* sound = engine::GameObject::Create("SoundController")->AddComponent<game::SoundController>();
  sound->SwitchSound();
  EXPECT_FALSE(sound->SoundOn());
  EXPECT_EQ(engine::Settings::GetInt("Sound", -1), 0);
}

// With the switch off, PlaySound leaves the voices idle and the clips' play counts at 0. The music
// calls neither turn music on nor create a "Music" key.
TEST_F(SoundControllerTest, SilentWhileOffAndTheMusicDoesNothing) {
  engine::Settings::SetInt("Sound", 0);
  game::SoundController& sound = StartController();
  sound.PlaySound(Sound::Button);
  sound.PlaySound(Sound::TakeAmmo);
  sound.SetMusic(true);
  sound.SwitchMusic(true);
  sound.PlayMusic(true);
  EXPECT_FALSE(sound.MusicOn());
  EXPECT_FALSE(sound.EffectVoice(0)->IsPlaying());
  EXPECT_EQ(sound.EffectVoice(0)->clip->Plays(), 0);
  EXPECT_EQ(sound.PickupVoice(0)->clip->Plays(), 0);
  EXPECT_FALSE(engine::Settings::HasKey("Music"));
}

TEST_F(SoundControllerTest, EffectsPlayTheirOwnVoiceAtTheirVolume) {
  game::SoundController& sound = StartController();
  // Indexed by the sound type's numeric value, which is also the voice index, so the table needs
  // an entry for each effect voice.
  const float volumes[] = {0.5f, 0.5f, 0.5f, 0.35f, 1.0f};
  for (int kind = 0; kind < game::SoundController::kEffectVoices; ++kind) {
    sound.PlaySound(static_cast<Sound>(kind));
    EXPECT_TRUE(sound.EffectVoice(kind)->IsPlaying()) << kind;
    EXPECT_FLOAT_EQ(sound.EffectVoice(kind)->volume, volumes[kind]) << kind;
    EXPECT_FALSE(sound.EffectVoice(kind)->loop);
  }
  EXPECT_EQ(sound.EffectVoice(3)->clip->Name(), "inAppSuccesful");
}

// 25 coin pickups within a second: the first 20 take the idle voices in index order, each later
// one restarts the busy voice with the least time left (the lower index on a tie).
TEST_F(SoundControllerTest, TwentyFiveCoinsInOneSecond) {
  // Two seconds outlast the whole run of at most 25 steps of 1/30 s, about 0.83 s, so no voice
  // falls idle and the 21st coin must take a busy one. It is registered before the controllers are
  // created.
  Host().GetResources().RegisterAsset("Sounds/takeAmmo", std::make_shared<engine::AudioClip>("takeAmmo", 2.0f));
  for (bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame);
    game::SoundController& sound = StartController();
    auto voiceIndex = [&sound] {
      for (int i = 0; i < game::SoundController::kPickupVoices; ++i)
        if (sound.PickupVoice(i) == sound.LastPickupVoice()) return i;
      return -1;
    };
    std::vector<int> chosen;
    for (int coin = 0; coin < 25; ++coin) {
      // Spread out, voice 0 is the oldest at coin 20, with about 1.33 s left against 1.37 s for
      // voice 1. In the same-frame round the first 20 tie, so voice 0 goes first; restarted, it
      // has more time left than the rest, and voice 1 is next.
      if (!sameFrame || coin >= 20) Step(1, 1.0f / 30.0f);
      sound.PlaySound(Sound::TakeAmmo);
      chosen.push_back(voiceIndex());
    }
    for (int coin = 0; coin < 20; ++coin) EXPECT_EQ(chosen[static_cast<std::size_t>(coin)], coin);
    EXPECT_EQ(std::vector<int>(chosen.begin() + 20, chosen.end()), (std::vector<int>{0, 1, 2, 3, 4}));
    // The second round needs a new controller whose voices are all idle.
    engine::DestroyImmediate(&sound.GetGameObject());
  }
}

// Hard crashes use voices 0 to 2 and light ones 3 to 5. Only the group is checked, not which of
// its three voices is picked; with 20 plays per kind, voices get reused.
TEST_F(SoundControllerTest, CrashVoicesByKindAtVolumeTwoTenths) {
  game::SoundController& sound = StartController();
  for (int i = 0; i < 40; ++i) {
    const bool hard = i % 2 == 0;
    sound.PlaySound(hard ? Sound::CrashHard : Sound::CrashLight);
    const int voice = sound.LastCrashVoice();
    EXPECT_TRUE(hard ? voice >= 0 && voice <= 2 : voice >= 3 && voice <= 5) << voice;
    EXPECT_FLOAT_EQ(sound.CrashVoice(voice)->volume, 0.2f);
    EXPECT_TRUE(sound.CrashVoice(voice)->IsPlaying());
  }
}

using SoundIndicatorsChangerTest = SoundControllerTest;
using ScreechingTiresTest = SoundControllerTest;

// The icons show the switch when the screen starts (a missing key reads as on) and follow every
// switch, each icon with its children.
TEST_F(SoundIndicatorsChangerTest, TheIconsFollowTheSwitch) {
  game::SoundController& sound = StartController();
  engine::GameObject* on = engine::GameObject::Create("SoundOn");
  engine::GameObject* onGlow = engine::GameObject::Create("Glow", &on->GetTransform());
  // Switched off on its own, so activating the parent alone would not turn its ActiveSelf true.
  onGlow->SetActive(false);
  engine::GameObject* off = engine::GameObject::Create("SoundOff");
  auto* icons = engine::GameObject::Create("Icons")->AddComponent<game::SoundIndicatorsChanger>();
  icons->soundOn = on;
  icons->soundOff = off;
  Step();
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_TRUE(onGlow->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  // No step follows, so the icons must change within the notification itself.
  sound.SwitchSound();
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_FALSE(onGlow->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
  sound.SetSound(true);
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
}

// The drift loop plays once however often it is started, and only while sound is on.
TEST_F(ScreechingTiresTest, TheDriftLoopPlaysOnlyWhileSoundIsOn) {
  // Asked before any instance exists: the lookup returns null and logs a warning.
  EXPECT_EQ(game::ScreechingTires::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ScreechingTires not found!"));
  game::SoundController& sound = StartController();
  auto* tires = engine::GameObject::Create("Tires")->AddComponent<game::ScreechingTires>();
  const auto* voice = tires->GetGameObject().GetComponent<engine::AudioSource>();
  // The clip is in place without a step. An assertion, since the next line dereferences it.
  ASSERT_NE(voice->clip, nullptr);
  EXPECT_EQ(voice->clip->Name(), "drift");
  EXPECT_TRUE(voice->loop);
  tires->StartPlaying();
  tires->StartPlaying();
  EXPECT_TRUE(tires->IsPlaying());
  EXPECT_TRUE(voice->IsPlaying());
  // The second start neither restarts the loop nor counts as another play.
  EXPECT_EQ(voice->clip->Plays(), 1);
  tires->StopPlaying();
  EXPECT_FALSE(voice->IsPlaying());
  sound.SetSound(false);
  tires->StartPlaying();
  EXPECT_FALSE(tires->IsPlaying());
  EXPECT_FALSE(voice->IsPlaying());
}

// A loop started while sound was on stops after the switch has gone off.
TEST_F(ScreechingTiresTest, StoppingAfterTheSwitchWentOffStopsTheLoop) {
  game::SoundController& sound = StartController();
  auto* tires = engine::GameObject::Create("Tires")->AddComponent<game::ScreechingTires>();
  const auto* voice = tires->GetGameObject().GetComponent<engine::AudioSource>();
  tires->StartPlaying();
  sound.SetSound(false);
  // Stopping must work whatever the switch says; if it were ignored while sound is off, as
  // starting is, the loop would play on.
  tires->StopPlaying();
  EXPECT_FALSE(tires->IsPlaying());
  EXPECT_FALSE(voice->IsPlaying());
  sound.SetSound(true);
  // Turning sound back on and starting again must work, so the stop may not leave the loop marked
  // as playing.
  tires->StartPlaying();
  EXPECT_TRUE(voice->IsPlaying());
}

}  // namespace
