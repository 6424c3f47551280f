#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui.hpp"
#include "sdk_fixture.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/core/core.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/tester_gui.hpp"

namespace {

using sdk::SCSDK;
using sdk::TesterGUI;
using Corner = TesterGUI::ScreenCorner;

TEST(TesterGuiSequence, IsNormalisedAndValidated) {
  const struct {
    const char* text;
    std::vector<std::string> tokens;
    const char* error;
  } rows[] = {
      {"TL;TR;BR;BL;TL;", {"TL", "TR", "BR", "BL", "TL"}, ""},
      {"tl;tr;br", {"TL", "TR", "BR"}, ""},
      {"UL;DL;DR;UR", {"TL", "BL", "BR", "TR"}, ""},
      {"", {}, TesterGUI::kEmptySequenceError},
      {"XX;YY", {}, TesterGUI::kEmptySequenceError},
      {"TL;XX;TR;", {}, TesterGUI::kInvalidSequenceError},
      {"TL TR", {}, TesterGUI::kInvalidSequenceError},
  };
  for (const auto& row : rows) {
    std::string error;
    EXPECT_EQ(TesterGUI::ParseSequence(row.text, error), row.tokens) << row.text;
    EXPECT_EQ(error, row.error) << row.text;
  }
}

TEST(TesterGuiCorners, RegionsOfAPoint) {
  // 1000 x 2000 pixels, corners of 0.2: x <= 200 or >= 800, y <= 400 or >= 1600.
  const struct {
    float x, y;
    Corner corner;
  } rows[] = {
      {10, 1990, Corner::TopLeft},   {200, 1600, Corner::TopLeft},  {10, 10, Corner::BottomLeft},
      {200, 400, Corner::BottomLeft}, {990, 1990, Corner::TopRight}, {800, 10, Corner::BottomRight},
      {500, 1000, Corner::None},      {201, 1990, Corner::None},     {10, 1000, Corner::None},
  };
  for (const auto& row : rows)
    EXPECT_EQ(TesterGUI::CornerOf({row.x, row.y}, 1000, 2000, 0.2f), row.corner) << row.x << "," << row.y;
}

class TesterPanel : public sdk_testing::SdkFixture {
 protected:
  // Starts the SDK with the remote "TESTER_GUI_ON" set to `value` and waits for the fetch.
  void StartWith(const char* value, bool fetchFails = false) {
    MakeGranted();
    Remote().Set("TESTER_GUI_ON", value);
    Remote().Set("testValue", "42");
    if (fetchFails) Remote().answer = platform::RemoteConfig::Answer::Fail;
    Start();
    StepUntil([] { return sdk::FirebaseRemoteConfig::FirebaseConfigFetched(); }, 5.0f);
    Step();
  }
  engine::InputState& Input() { return Host().GetInput(); }
  engine::Gui& Gui() { return Host().GetModule<engine::Gui>(); }
  // One drag: pressed in the middle, moved through `points`, released.
  void Drag(const std::vector<engine::Vector2>& points, bool liftBetween = false) {
    Input().PressFinger(1, {540, 960});
    Step();
    for (const engine::Vector2 point : points) {
      if (liftBetween) {
        Input().ReleaseFinger(1);
        Step();
        Input().PressFinger(1, {540, 960});
        Step();
      }
      Input().MoveFinger(1, point);
      Step();
    }
    Input().ReleaseFinger(1);
    Step();
  }
  static constexpr engine::Vector2 kTL{20, 1900}, kTR{1060, 1900}, kBL{20, 20}, kBR{1060, 20};
};

TEST_F(TesterPanel, IsMadeOnlyAfterAFetchSayingExactlyTRUE) {
  const struct {
    const char* value;
    bool fails;
    bool made;
  } rows[] = {{"TRUE", false, true}, {"true", false, false}, {"TRUE", true, false}};
  for (const auto& row : rows) {
    StartWith(row.value, row.fails);
    EXPECT_EQ(TesterGUI::Instance() != nullptr, row.made) << row.value << row.fails;
    if (TesterGUI* panel = TesterGUI::Instance()) {
      EXPECT_TRUE(panel->Hidden);
      EXPECT_EQ(panel->GetGameObject().GetTransform().Parent(), &SCSDK::Instance()->GetTransform());
      EXPECT_EQ(panel->SequenceArray().size(), 5u);
    }
  }
}

TEST_F(TesterPanel, TheCornerSequenceTogglesThePanel) {
  StartWith("TRUE");
  TesterGUI* panel = TesterGUI::Instance();
  ASSERT_NE(panel, nullptr);
  // Lifting the finger between corners starts the entry again.
  Drag({kTL, kTR, kBR, kBL, kTL}, true);
  EXPECT_TRUE(panel->Hidden);
  // One extra corner first still opens it: only the last tokens count.
  Drag({kBR, kTL, kTR, kBR, kBL, kTL});
  EXPECT_FALSE(panel->Hidden);
  EXPECT_TRUE(panel->Drawing());
  Step();
  EXPECT_NE(Gui().Find("Exit Tester Mode"), nullptr);
  // The same corner twice needs a pass through the middle; the drag closes it again.
  Drag({kTL, kTR, kBR, kBL, {540, 960}, kTL});
  EXPECT_TRUE(panel->Hidden);
  // The key A toggles it.
  Input().SetKey(engine::KeyCode::A, true);
  Step();
  Input().SetKey(engine::KeyCode::A, false);
  Step();
  EXPECT_FALSE(panel->Hidden);
}

TEST_F(TesterPanel, ButtonsDriveTheSdkAndEventsAreLogged) {
  StartWith("TRUE");
  TesterGUI* panel = TesterGUI::Instance();
  ASSERT_NE(panel, nullptr);
  panel->ShowTesterGUI();
  Step();
  int buttons = 0;
  for (const engine::GuiControl& control : Gui().Drawn()) buttons += control.kind == engine::GuiControlKind::Button ? 1 : 0;
  EXPECT_EQ(buttons, 11);
  const engine::GuiControl* firstOfRowTwo = Gui().Find("Firebase Log Event");
  ASSERT_NE(firstOfRowTwo, nullptr);
  EXPECT_EQ(firstOfRowTwo->rect, (engine::Rect{0, 192, 216, 192}));

  platform::NativeBridge::ClearCalls();
  for (const char* label : {"Firebase Set Custom", "Firebase Crashlytics SetUser Id", "CRASH TEST", "Applovin ShowMediationDebugger"}) {
    ASSERT_TRUE(Gui().Press(label)) << label;
    Step();
  }
  std::vector<std::string> crashReporting;
  for (const auto& call : platform::NativeBridge::CallsTo("com.vellmar.sdk.firebase.FCrashlytics"))
    crashReporting.push_back(call.method + " " + platform::TextOf(call.args.at(0)));
  EXPECT_EQ(crashReporting, (std::vector<std::string>{"setCustomKey TestKey", "setUserId testid"}));
  const auto crash = platform::NativeBridge::CallsTo("java.lang.Thread$UncaughtExceptionHandler");
  ASSERT_EQ(crash.size(), 1u);
  EXPECT_EQ(crash[0].method, "uncaughtException");
  EXPECT_EQ(Mediation().CallCount("ShowMediationDebugger"), 1);

  ASSERT_TRUE(Gui().Press("Firebase Log Event"));
  Step();
  EXPECT_EQ(SentEvents().back(), "testEvent");

  SCSDK::VideoSuccessEvent.Raise();
  SCSDK::LoggedOutGC.Raise();
  EXPECT_TRUE(log_.Contains("TestSCSDK :: VideoSuccessEvent"));
  EXPECT_TRUE(log_.Contains("TestSCSDK :: LoggedOutGC event"));
  ASSERT_TRUE(Gui().Press("Firebase Fetch RemoteConfig"));
  StepUntil([&] { return log_.Contains("TestSCSDK :: Firebase Remote Config SuccessfulEvent testValue: 42"); }, 3.0f);
  EXPECT_TRUE(log_.Contains("TestSCSDK :: Firebase Remote Config SuccessfulEvent testValue: 42"));

  ASSERT_TRUE(Gui().Press("Exit Tester Mode"));
  Step();
  EXPECT_TRUE(panel->Hidden);
  Step();
  EXPECT_EQ(Gui().Find("Show Video"), nullptr);
}

// A rotation moves the corner regions two frames later.
TEST_F(TesterPanel, ARotationRecomputesTheCornersTwoFramesLater) {
  StartWith("TRUE");
  TesterGUI* panel = TesterGUI::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->vTopRight.x, 864.0f);
  Input().SetScreenSize(1920, 1080);
  Host().GetModule<engine::Display>().orientation = engine::ScreenOrientation::LandscapeLeft;
  Step(2);
  EXPECT_FLOAT_EQ(panel->vTopRight.x, 864.0f);
  Step();
  EXPECT_FLOAT_EQ(panel->vTopRight.x, 1536.0f);
  EXPECT_FLOAT_EQ(panel->vTopRight.y, 864.0f);
}

TEST_F(TesterPanel, AnInvalidSequenceCanNeverOpenItByTouch) {
  MakeGranted();
  Start();
  auto* panel = engine::GameObject::Create(TesterGUI::kObjectName)->AddComponent<TesterGUI>();
  panel->Sequence = "TL;XX";
  Step();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, TesterGUI::kInvalidSequenceError));
  EXPECT_TRUE(panel->SequenceArray().empty());
  Drag({kTL, kTR, kBR, kBL, kTL});
  EXPECT_TRUE(panel->Hidden);
}

// The unlock sequence is the framework configuration's setting, read when the panel is made.
TEST_F(TesterPanel, TheUnlockSequenceIsAConfigurationSetting) {
  MakeGranted();
  Start();
  ASSERT_EQ(TesterGUI::ConfiguredSequence(), TesterGUI::kDefaultSequence) << "the shipped value";
  framework::Core::Config()->GetPropertyTree("SCSDK")->AddOrUpdateProperty("testerUnlockSequence", "BL;BR;BL");
  auto* panel = engine::GameObject::Create(TesterGUI::kObjectName)->AddComponent<TesterGUI>();
  Step();
  EXPECT_EQ(panel->SequenceArray(), (std::vector<std::string>{"BL", "BR", "BL"}));
  Drag({kTL, kTR, kBR, kBL, kTL});
  EXPECT_TRUE(panel->Hidden);
  Drag({kBL, kBR, kBL});
  EXPECT_FALSE(panel->Hidden);
}

}  // namespace
