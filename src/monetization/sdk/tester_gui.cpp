/*
 * Turns a finger or mouse drag into corner tokens and toggles a debug panel when the newest tokens
 * equal the unlock list. Awake settles which instance survives and reads the sequence text, Start
 * parses it, and from then on Update feeds positions to Track, which records corners and calls
 * CheckSequence. Drawing runs apart from this on the engine's OnGUI event, gated by `drawing_` and
 * `EnableGUI`. `Hidden` and `drawing_` are opposites once Start has run, so they must be changed
 * together.
 */
#include "src/monetization/sdk/tester_gui.hpp"

#include <regex>

#include "engine/core/engine.hpp"
#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/gui/gui.hpp"
#include "platform/mediation/mediation_sdk.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/config/config.hpp"
#include "src/framework/core/core.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

engine::Ref<TesterGUI> TesterGUI::instance_;

namespace {

// Both the rewarded and the interstitial button ask for this placement.
constexpr const char* kPlacement = "DefaultRewardedVideo";

void LogTest(std::string_view text) { Utils::Log(std::string("TestSCSDK :: ").append(text)); }

}  // namespace

std::vector<std::string> TesterGUI::ParseSequence(std::string_view sequence, std::string& error) {
  error.clear();
  std::string text = ToUpper(sequence);
  // Ending the last token like the others makes each one exactly three characters, which the
  // slicing below relies on.
  if (text.empty() || text.back() != ';') text += ';';
  // An alias and its token have the same length, so replacing in place shifts nothing: "ul;dr"
  // becomes "UL;DR;" and then "TL;BR;".
  static const std::pair<const char*, const char*> kAliases[] = {{"UL", "TL"}, {"DL", "BL"}, {"DR", "BR"}, {"UR", "TR"}};
  for (const auto& [alias, token] : kAliases)
    for (std::size_t at = text.find(alias); at != std::string::npos; at = text.find(alias, at + 2)) text.replace(at, 2, token);
  static const std::regex kPattern("(TL;|TR;|BL;|BR;)+");
  std::smatch match;
  // No token anywhere counts as an empty sequence, so a text of plain garbage gets this error too.
  if (!std::regex_search(text, match, kPattern)) {
    error = kEmptySequenceError;
    return {};
  }
  // The search may match just a part of the text. "TL;XX;" matches three characters of six and is
  // refused, as is a text with anything before the first token.
  if (match.position(0) != 0 || static_cast<std::size_t>(match.length(0)) != text.size()) {
    error = kInvalidSequenceError;
    return {};
  }
  std::vector<std::string> tokens;
  // Steps over the semicolons: "TL;BR;" is cut at 0 and 3 into "TL" and "BR".
  for (std::size_t at = 0; at + 3 <= text.size(); at += 3) tokens.push_back(text.substr(at, 2));
  return tokens;
}

// Each region is a rectangle `cornerSize` of the screen wide and high, edges included. On a 1000 x
// 2000 screen with 0.2, x up to 200 is left and y from 1600 is top, so (100, 1900) is the top-left
// corner and (500, 1900) is none. Above 0.5 the regions would overlap and the first test would
// win.
TesterGUI::ScreenCorner TesterGUI::CornerOf(engine::Vector2 point, float width, float height, float cornerSize) {
  const float left = cornerSize * width;
  const float right = (1.0f - cornerSize) * width;
  const float bottom = cornerSize * height;
  const float top = (1.0f - cornerSize) * height;
  if (point.x <= left && point.y >= top) return ScreenCorner::TopLeft;
  if (point.x <= left && point.y <= bottom) return ScreenCorner::BottomLeft;
  if (point.x >= right && point.y >= top) return ScreenCorner::TopRight;
  if (point.x >= right && point.y <= bottom) return ScreenCorner::BottomRight;
  return ScreenCorner::None;
}

const char* TesterGUI::Token(ScreenCorner corner) {
  switch (corner) {
    case ScreenCorner::TopLeft: return "TL";
    case ScreenCorner::BottomLeft: return "BL";
    case ScreenCorner::TopRight: return "TR";
    case ScreenCorner::BottomRight: return "BR";
    case ScreenCorner::None: break;
  }
  return "";
}

std::string TesterGUI::ConfiguredSequence() {
  // Falls back to the default when the core is not set up, has no configuration or lacks the
  // setting. A setting that exists is returned unchecked; Start reports it if it does not parse.
  const std::shared_ptr<framework::Config> config = framework::Core::IsSetUp() ? framework::Core::Config() : nullptr;
  const framework::JsonProperty* setting = config ? config->GetProperty(kSequenceSetting) : nullptr;
  return setting ? setting->Value() : std::string(kDefaultSequence);
}

void TesterGUI::Awake() {
  if (TesterGUI* existing = instance_.Get(); existing && existing != this) {
    // The first instance stays. The flag keeps Start and Update of this one idle if they still
    // run, and leaving before the assignment below keeps `instance_` on the survivor.
    duplicate_ = true;
    engine::Destroy(&GetGameObject());
    return;
  }
  instance_ = this;
  // Replaces any value set before Awake; a change made between Awake and Start still counts,
  // because Start does the parsing.
  Sequence = ConfiguredSequence();
  // Recorded now so that the first Update does not take the starting orientation for a rotation.
  orientation_ = engine::Engine::Current().GetModule<engine::Display>().orientation;
  engine::DontDestroyOnLoad(&GetGameObject());
}

void TesterGUI::OnEnable() { engine::Engine::Current().GetModule<engine::Gui>().OnGUI.Add(this, &TesterGUI::Draw); }

void TesterGUI::OnDisable() { engine::Engine::Current().GetModule<engine::Gui>().OnGUI.Remove(this, &TesterGUI::Draw); }

void TesterGUI::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the surviving panel.
  if (instance_.Get() == this) instance_.Reset();
}

void TesterGUI::Start() {
  if (duplicate_) return;
  std::string error;
  sequenceArray_ = ParseSequence(Sequence, error);
  // After an error the token list is empty and CheckSequence never matches, so only the A key or a
  // direct call can open the panel.
  if (!error.empty()) engine::Debug::LogError(error);
  ComputeCorners();
  drawing_ = !Hidden;
}

void TesterGUI::ComputeCorners() {
  const auto w = static_cast<float>(engine::Screen::Width());
  const auto h = static_cast<float>(engine::Screen::Height());
  const float c = CornerSize;
  vTopLeft = {c * w, (1.0f - c) * h};
  vBottomLeft = {c * w, c * h};
  vTopRight = {(1.0f - c) * w, (1.0f - c) * h};
  vBottomRight = {(1.0f - c) * w, c * h};
}

void TesterGUI::RecalculateScreen() {
  // Cancels a pending recalculation, so a second rotation restarts the two-frame wait instead of
  // adding another routine.
  StopRoutine("RecalculateScreen");
  StartRoutine("RecalculateScreen", RecalculateAfterTwoFrames());
}

engine::Routine TesterGUI::RecalculateAfterTwoFrames() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  ComputeCorners();
}

void TesterGUI::Update() {
  if (duplicate_) return;
  const engine::ScreenOrientation now = engine::Engine::Current().GetModule<engine::Display>().orientation;
  if (now != orientation_) {
    orientation_ = now;
    RecalculateScreen();
  }
  // Handled before the `EnableGUI` test, so the key flips the state even while the panel is
  // disabled; Draw then still shows nothing.
  if (engine::Input::GetKeyDown(engine::KeyCode::A)) Toggle();
  if (!EnableGUI) return;
  // A finger on a phone; the mouse elsewhere. A new press starts the entry again.
  if (engine::Input::TouchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      // The press itself records no corner. The starting corner is added by the first movement
      // reported inside it.
      inputSequence_.clear();
      lastCorner = ScreenCorner::None;
    } else if (touch.phase == engine::TouchPhase::Moved) {
      Track(touch.position);
    }
    // While a finger is down the mouse is ignored, so one gesture cannot be entered twice.
    return;
  }
  if (engine::Input::GetMouseButtonDown(0)) {
    inputSequence_.clear();
    lastCorner = ScreenCorner::None;
  } else if (engine::Input::GetMouseButton(0)) {
    const engine::Vector3 mouse = engine::Input::MousePosition();
    Track({mouse.x, mouse.y});
  }
}

void TesterGUI::Track(engine::Vector2 position) {
  // Uses the current screen size, so a rotation counts here without waiting for ComputeCorners.
  const ScreenCorner corner =
      CornerOf(position, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), CornerSize);
  // Staying inside a region adds its token once. Leaving for the middle sets `lastCorner` to None,
  // after which the same corner can be entered again.
  if (corner == lastCorner) return;
  if (corner != ScreenCorner::None) inputSequence_.emplace_back(Token(corner));
  lastCorner = corner;
  CheckSequence();
}

// Only the last tokens count: a drag through an extra corner first still matches.
void TesterGUI::CheckSequence() {
  if (sequenceArray_.empty() || inputSequence_.size() < sequenceArray_.size()) return;
  // At most one token is added between calls, so dropping the oldest restores the length. With TL
  // TR BR BL TL to match, the entry BR TL TR BR BL TL loses its first BR and then matches.
  if (inputSequence_.size() > sequenceArray_.size()) inputSequence_.erase(inputSequence_.begin());
  if (inputSequence_ == sequenceArray_) Toggle();
}

void TesterGUI::Toggle() {
  if (Hidden) ShowTesterGUI();
  else HideTesterGUI();
}

void TesterGUI::ShowTesterGUI() {
  Hidden = false;
  drawing_ = true;
  SetUpEventLogging();
}

void TesterGUI::HideTesterGUI() {
  Hidden = true;
  drawing_ = false;
}

void TesterGUI::SetUpEventLogging() {
  // Subscribes on the first opening only; opening again would otherwise log each event twice.
  // Hiding the panel leaves the logging on.
  if (initialized_) return;
  initialized_ = true;
  const std::pair<engine::Event<>*, const char*> events[] = {
      {&SCSDK::VideoSuccessEvent, "VideoSuccessEvent"},
      {&SCSDK::VideoFailEvent, "VideoFailEvent"},
      {&SCSDK::VideoCancelEvent, "VideoCancelEvent"},
      {&SCSDK::VideoDisplayEvent, "VideoDisplayEvent"},
      {&SCSDK::VideoClickEvent, "VideoClickEvent"},
      {&SCSDK::InterstitialCloseEvent, "InterstitialCloseEvent"},
      {&SCSDK::InterstitialDisplayEvent, "InterstitialDisplayEvent"},
      {&SCSDK::InterstitialClickEvent, "InterstitialClickEvent"},
      {&SCSDK::InterstitialFailEvent, "InterstitialFailEvent"},
      {&SCSDK::BannerDisplayEvent, "BannerDisplayEvent"},
      {&SCSDK::LoginInGCSuccessfullEvent, "LoginInGCSuccessfullEvent event"},
      {&SCSDK::LoginInGCFailEvent, "LoginInGCFailEvent event"},
      {&SCSDK::LoggedOutGC, "LoggedOutGC event"},
  };
  // The lambda keeps a pointer to a string literal, which outlives the local `events` array.
  for (const auto& [event, text] : events) event->Add(this, [text] { LogTest(text); });
  FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent.Add(this, [] {
    LogTest("Firebase Remote Config SuccessfulEvent");
    const std::string value = FirebaseRemoteConfig::GetValueForKey("testValue");
    if (!value.empty()) LogTest("Firebase Remote Config SuccessfulEvent testValue: " + value);
  });
}

// The panel: rows from the top-left corner, each button a fifth of the screen wide and a tenth
// high.
void TesterGUI::Draw() {
  if (!drawing_ || !EnableGUI) return;
  const float w = static_cast<float>(engine::Screen::Width()) / 5.0f;
  const float h = static_cast<float>(engine::Screen::Height()) / 10.0f;
  auto button = [&](int row, int column, const char* label) {
    // Rows and columns count from 1. On a 1000 x 2000 screen a button is 200 x 200, and row 2,
    // column 3 starts at (400, 200).
    return engine::GUI::Button({static_cast<float>(column - 1) * w, static_cast<float>(row - 1) * h, w, h}, label);
  };
  if (button(1, 1, "Show Video")) SCSDK::ShowRewarded(kPlacement);
  if (button(1, 2, "Show Interstitial")) SCSDK::ShowInterstitial(kPlacement);
  if (button(1, 3, "Show Banner")) SCSDK::ShowBanner();
  if (button(1, 4, "Hide Banner")) SCSDK::HideBanner();
  // Takes effect from the next pass; the buttons below are still drawn in this one.
  if (button(1, 5, "Exit Tester Mode")) HideTesterGUI();
  if (button(2, 1, "Firebase Log Event"))
    SCSDK::SendEvent("testEvent", EventParameters{{"keyA", 1.0f}, {"keyB", std::string("val2")}, {"keyC", 15}});
  if (button(2, 2, "Firebase Fetch RemoteConfig")) FirebaseRemoteConfig::FetchFirebaseRemoteConfig();
  if (button(2, 3, "Firebase Set Custom")) SCSDK::CrashlyticsSetCustomKey("TestKey", "StringValue");
  if (button(2, 4, "Firebase Crashlytics SetUser Id")) SCSDK::CrashlyticsSetUserId("testid");
  if (button(2, 5, "CRASH TEST")) CrashTest();
  if (button(3, 1, "Applovin ShowMediationDebugger"))
    platform::MediationSdk::Of(engine::Engine::Current()).ShowMediationDebugger();
}

void TesterGUI::CrashTest() {
  using platform::NativeBridge;
  // Nothing is thrown here: the exception object is built and later passed by hand to the handler
  // found through main looper, thread and handler.
  std::shared_ptr<platform::NativeObject> exception =
      platform::ObjectOf(NativeBridge::NewObject("java.lang.Exception", {std::string("This is a test crash, ignore.")}).value);
  std::shared_ptr<platform::NativeObject> looper = platform::ObjectOf(NativeBridge::CallStatic("android.os.Looper", "getMainLooper").value);
  std::shared_ptr<platform::NativeObject> thread = platform::ObjectOf(NativeBridge::CallInstance(looper, "getThread"));
  std::shared_ptr<platform::NativeObject> handler = platform::ObjectOf(NativeBridge::CallInstance(thread, "getUncaughtExceptionHandler"));
  if (!exception || !handler) {
    engine::Debug::LogError("TesterGUI::CrashTest the test crash could not be raised");
  } else {
    NativeBridge::CallInstance(handler, "uncaughtException", {thread, exception});
  }
  // Runs after both branches, so objects obtained before a failed step are released as well.
  for (auto* handle : {&exception, &looper, &thread, &handler}) NativeBridge::Release(*handle);
}

}  // namespace sdk
