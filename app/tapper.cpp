/*
 * Plays a finger on the game's buttons. Attach collects the buttons by object name, Ready tells
 * when one can be tapped, and Tap or TapAt only store a point and set the phase. The touch itself
 * goes out in BeforeFrame, which needs one call per frame: the first presses and the second
 * releases.
 */
#include "app/tapper.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "src/screens/user_interface.hpp"

namespace app {

namespace {

// The finger the player taps with; the run's touch area takes its press and release directly.
constexpr int kTapFinger = 0;

}  // namespace

void Tapper::Attach(engine::Engine& host) {
  host_ = &host;
  buttons_.clear();
  game::UserInterface* screens = game::UserInterface::Instance();
  if (!screens) return;
  for (engine::Button* button : screens->GetGameObject().GetComponentsInChildren<engine::Button>(true))
    buttons_.push_back({button->GetGameObject().Name(), button, -1.0f});
}

Tapper::Known* Tapper::Find(const std::string& name) {
  // With two buttons of the same name, the first one collected wins.
  for (Known& known : buttons_)
    if (known.name == name) return &known;
  return nullptr;
}

bool Tapper::Shown(const engine::Button& button) {
  if (!button.GetGameObject().ActiveInHierarchy() || !button.IsInteractable()) return false;
  // The walk starts at the button's own object and goes up to the root, so one half-faded group at
  // any level is enough to hide the button.
  for (const engine::Transform* at = &button.GetTransform(); at; at = at->Parent())
    for (const engine::CanvasGroup* group : at->GetGameObject().GetComponents<engine::CanvasGroup>())
      if (group->alpha < 1.0f || !group->interactable || !group->blocksRaycasts) return false;
  return true;
}

Tapper::Readiness Tapper::Ready(const std::string& name) {
  Known* known = Find(name);
  engine::Button* button = known ? known->button.Get() : nullptr;
  // A full-screen ad hides every button until it closes.
  const bool covered = host_ && host_->GetInput().ScreenCovered();
  if (!button || covered || !Shown(*button)) {
    // Any interruption restarts the wait from zero.
    if (known) known->readySince = -1.0f;
    return Readiness::NotYet;
  }
  const float now = engine::Time::UnscaledTime();
  if (known->readySince < 0.0f) known->readySince = now;
  // A button first seen ready at 10.0 s is held back until 10.5 s. If another object is still hit
  // at its centre, the answer stays NotYet until 20.0 s and is Covered from then on.
  if (now - known->readySince < kReadyDelaySeconds) return Readiness::NotYet;
  const engine::RectTransform* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
  if (rect && engine::EventSystem::ButtonAt(engine::ScreenRectOf(*rect).Center()) == button) return Readiness::Ready;
  return now - known->readySince >= kCoveredSeconds ? Readiness::Covered : Readiness::NotYet;
}

void Tapper::Tap(const std::string& name) {
  Known* known = Find(name);
  engine::Button* button = known ? known->button.Get() : nullptr;
  const engine::RectTransform* rect = button ? button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // The next tap on this button has to wait out the full delay again.
  known->readySince = -1.0f;
  TapAt(engine::ScreenRectOf(*rect).Center());
}

void Tapper::TapAt(engine::Vector2 at) {
  at_ = at;
  phase_ = Phase::Press;
}

void Tapper::BeforeFrame() {
  if (!host_) return;
  engine::InputState& input = host_->GetInput();
  switch (phase_) {
    case Phase::Press:
      input.PressFinger(kTapFinger, at_);
      phase_ = Phase::Release;
      break;
    case Phase::Release:
      input.ReleaseFinger(kTapFinger);
      phase_ = Phase::Idle;
      break;
    case Phase::Idle: break;
  }
}

}  // namespace app
