/*
 * Simulates a consent pop-up as a small state machine shared by the native class and the static
 * user actions. A native show call stores the texts, may pause the engine and tells the handler;
 * accepting undoes the pause and queues the closing message on the bridge. Install must run before
 * native calls can reach it.
 */
#include "platform/privacy/privacy_popup.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {

namespace {

struct PopupState {
  bool pauseWhenShowing = false;
  bool showing = false;
  bool paused = false;
  int showCount = 0;
  PrivacyPopup::Texts texts;
  std::vector<std::string> messages;
  std::function<void()> shown;
};

PopupState& State() {
  static PopupState state;
  return state;
}

class PrivacyPopupClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override {
    PopupState& state = State();
    if (method == "ConfigureTosAndPrivacyPolicyPopup") {
      state.pauseWhenShowing = FlagOf(ArgAt(args, 0));
    } else if (method == "ShowTosAndPrivacyPolicyPopup") {
      state.texts = PrivacyPopup::Texts{TextOf(ArgAt(args, 0)), TextOf(ArgAt(args, 1)), TextOf(ArgAt(args, 2)),
                                        TextOf(ArgAt(args, 3)), TextOf(ArgAt(args, 4)), TextOf(ArgAt(args, 5)),
                                        TextOf(ArgAt(args, 6)), TextOf(ArgAt(args, 7))};
      state.showing = true;
      ++state.showCount;
      // Showing again while already paused does not pause twice, so one accept is enough to
      // resume.
      if (state.pauseWhenShowing && !state.paused) {
        state.paused = true;
        if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->SetPaused(true);
      }
      // Runs last, so a handler that accepts at once finds the pop-up showing and its texts in
      // place.
      if (state.shown) state.shown();
    }
    return {};
  }
};

}  // namespace

void PrivacyPopup::Install() { NativeBridge::RegisterClass(kClassName, std::make_shared<PrivacyPopupClass>()); }
bool PrivacyPopup::IsShowing() { return State().showing; }
bool PrivacyPopup::PausesApplication() { return State().pauseWhenShowing; }
const PrivacyPopup::Texts& PrivacyPopup::ShownTexts() { return State().texts; }
int PrivacyPopup::ShowCount() { return State().showCount; }
const std::vector<std::string>& PrivacyPopup::ShownMessages() { return State().messages; }
void PrivacyPopup::SetShownHandler(std::function<void()> handler) { State().shown = std::move(handler); }

void PrivacyPopup::PressBack() {
  PopupState& state = State();
  if (state.showing) state.messages.push_back(state.texts.cancelMessage);
}

void PrivacyPopup::Accept() {
  PopupState& state = State();
  // A second accept does nothing, so each close sends one message.
  if (!state.showing) return;
  state.showing = false;
  // Tests the pause actually made, not the setting, which may have been reconfigured while the
  // pop-up was up.
  if (state.paused) {
    state.paused = false;
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->SetPaused(false);
  }
  NativeBridge::SendMessageToObject(kCallbackObject, "NativePopupClosed", "accepted");
}

// Also drops the shown handler and the pause setting; the class stays registered on the bridge.
void PrivacyPopup::Reset() { State() = PopupState{}; }

}  // namespace platform
