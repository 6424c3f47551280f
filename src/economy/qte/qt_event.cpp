/*
 * Runs a quick-time event from start to chosen output. Starting launches the counter, shows the
 * display and subscribes to taps; a tap or the counter's own end leads to the virtual
 * OnCountingFinished, which hands the time value to the settings. The derived events extend that
 * ending with a reward or a return from slow motion.
 */
#include "src/economy/qte/qt_event.hpp"

#include "src/economy/qte/counters.hpp"
#include "src/economy/qte/qte_display.hpp"
#include "src/economy/qte/qte_settings.hpp"
#include "src/foundation/socore/int_display.hpp"
#include "src/foundation/socore/variables.hpp"
#include "src/screens/user_interface.hpp"

namespace game::QTE {

namespace {

constexpr float kPhysicsStep = 0.02f;

}  // namespace

// Falls back to a back-and-forth counter, which never ends by itself, so such an event waits for a
// tap or StopCounting.
ICounter* QTEvent::Counter() {
  if (auto* counter = GetGameObject().GetComponent<ICounter>()) return counter;
  return GetGameObject().AddComponent<CountUpAndDown>();
}

void QTEvent::StartCounting() {
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (!settings) engine::Debug::LogError("No settings!");
  Counter()->StartCounting(settings, time, [this] { OnCountingFinished(); });
  if (BaseQTEDisplay* shown = display.Get()) shown->Show(settings);
  // Drops the tap handler of an earlier start, so one tap cannot finish the event twice. The new
  // one is added after Show because a display's Awake clears OnClicked.
  StopListening();
  clicked_ = BaseQTEDisplay::OnClicked.Add(this, [this] { OnClicked(); });
}

bool QTEvent::TryStartCounting() {
  if (reached_) return false;
  StartCounting();
  // The flag records that the event was started through this method, not that an output was
  // reached.
  reached_ = true;
  return true;
}

void QTEvent::StopCounting() {
  if (ICounter* counter = GetGameObject().GetComponent<ICounter>()) counter->StopCounting();
  StopListening();
}

void QTEvent::StopListening() {
  if (clicked_ != 0) BaseQTEDisplay::OnClicked.Remove(clicked_);
  clicked_ = 0;
}

void QTEvent::OnClicked() {
  // The counter stops first, so the time value holds still when it is read. Stopping fires no
  // callback, so the finish below runs once.
  if (ICounter* counter = GetGameObject().GetComponent<ICounter>()) counter->StopCounting();
  OnCountingFinished();
}

void QTEvent::OnCountingFinished() {
  StopListening();
  if (settings && time) settings->SetOutput(time->Value());
  if (BaseQTEDisplay* shown = display.Get()) shown->Hide();
}

void AdQTE::OnCountingFinished() {
  // A second finish during the wait would otherwise collect the reward twice.
  if (animating_) return;
  StopListening();
  if (settings && time) settings->SetOutput(time->Value());
  StartRoutine(Reward());
}

engine::Routine AdQTE::Reward() {
  animating_ = true;
  if (SOCore::UI::IntDisplay* label = rewardDisplay.Get()) {
    label->ClearDisplay();
    label->UpdateDisplay(0);
  }
  // Real time is used, so the wait passes even at time scale 0.
  co_await engine::WaitForSecondsRealtime{1.0f};
  if (UserInterface* screens = userInterface.Get()) screens->CollectMultiplied();
  animating_ = false;
}

void SlowMotionQTE::StartCounting() {
  QTEvent::StartCounting();
  engine::Time::SetTimeScale(slowMotionTimeScale);
  // The step shrinks with the time scale: 0.1 × 0.02 gives 0.002 game seconds, which keeps physics
  // at about 50 steps per real second.
  engine::Time::SetFixedDeltaTime(slowMotionTimeScale * kPhysicsStep);
}

void SlowMotionQTE::OnCountingFinished() {
  QTEvent::OnCountingFinished();
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(kPhysicsStep);
}

void QTEInvoker::Awake() { qte_ = GetGameObject().GetComponent<QTEvent>(); }

// Returns false when the object has no event or when TryStartCounting has already started it.
bool QTEInvoker::TryInvoke() {
  QTEvent* qte = qte_.Get();
  return qte && qte->TryStartCounting();
}

}  // namespace game::QTE
