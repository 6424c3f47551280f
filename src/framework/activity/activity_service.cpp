/*
 * Counts entries and drives the activity state and the activity window from the first entry to the
 * final exit. `Enter` asks for the state, the state service's active-state event leads to
 * `HoldActivityState` and the window, and the window's answer ends in `FinishEntering`; `Exit`
 * runs the way back through `HideActivityAndExitState`. Three awaiting flags remember what to do
 * at the next state event when the state machine is not ready. Callbacks are queued until the
 * outcome is known, and the held state is watched so that its loss to another state can be made
 * good.
 */
#include "src/framework/activity/activity_service.hpp"

#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/logging/log.hpp"

#include <utility>

namespace framework {

namespace {
// Null when the core is not set up, has no UI service or has no activity window. Show and hide
// then report success, so the counting works without any UI.
IActivityWindow* Window() {
  IUIService* ui = Core::IsSetUp() ? Core::UI() : nullptr;
  return ui != nullptr ? ui->ActivityWindow() : nullptr;
}
IStateService* States() { return Core::IsSetUp() ? Core::States() : nullptr; }
IPluginsService* Plugins() { return Core::IsSetUp() ? Core::Plugins() : nullptr; }
std::string IdentifierOf(const std::shared_ptr<IState>& state) { return state ? state->Identifier() : std::string(); }
}  // namespace

// Without a loaded config the default `ActivityConfig` applies, with "activity" as the state key.
// Each touch-disabling event counts as one entry and needs its own enabling event to release it.
void ActivityService::InitializeService(std::function<void(bool)> callback) {
  std::shared_ptr<framework::Config> config = ConfigTools::TryLoadConfig();
  config_ = config ? config->GetDeserializedPropertyTree<ActivityConfig>(ActivityConfig::kKey) : std::make_shared<ActivityConfig>();
  entered_ = std::make_unique<Semaphore>();
  if (IStateService* states = States()) {
    statesActiveStateChanged_ = states->ActiveStateChanged().Subscribe(
        [this](std::shared_ptr<IState> previous, std::shared_ptr<IState> current) { StatesOnActiveStateChanged(previous, current); });
    statesStartSucceeded_ = states->StartSucceeded().Subscribe([this] { StatesOnStartSucceeded(); });
  }
  if (IPluginsService* plugins = Plugins()) {
    disableAllTouches_ = plugins->SystemInterface().DisableAllTouches().Subscribe([this] { Enter(); });
    enableAllTouches_ = plugins->SystemInterface().EnableAllTouches().Subscribe([this] { Exit(); });
  }
  callback(true);
}

// The event handlers capture `this`, so they are dropped before the service reports that it is
// down.
void ActivityService::DeinitializeService(std::function<void()> callback) {
  disableAllTouches_.Reset();
  enableAllTouches_.Reset();
  statesActiveStateChanged_.Reset();
  statesStartSucceeded_.Reset();
  callback();
}

// Clears the flag and empties the queue before calling anyone, so a callback that calls `Enter` or
// `Exit` meets settled state and queues into a fresh list instead of the one being walked.
void ActivityService::FinishEntering(bool result) {
  isEntering_ = false;
  Log::InfoFormat("Activity finish entering with result '{0}'", result);
  std::vector<std::function<void(bool)>> callbacks = std::move(enterCallback_);
  enterCallback_.clear();
  for (auto& callback : callbacks)
    if (callback) callback(result);
}

// Answers the whole queue, including earlier exits that merely lowered the count. With three
// entries, the first two exit callbacks wait and the third exit answers all three.
void ActivityService::CallExitCallback(bool result) {
  Log::InfoFormat("Activity call exit callback with result '{0}'", result);
  std::vector<std::function<void(bool)>> callbacks = std::move(exitCallback_);
  exitCallback_.clear();
  for (auto& callback : callbacks)
    if (callback) callback(result);
}

// The count goes up first, and the branches below tell the cases apart by the new value.
void ActivityService::Enter(bool withTransition, std::function<void(bool)> callback) {
  if (!entered_) entered_ = std::make_unique<Semaphore>();
  Log::Info("Activity Enter");
  enterWithTransition_ = withTransition;
  entered_->Raise();
  if (isAwaitingStateTransitionDuringExit_) {
    // The final exit still waited for a state switch: it is answered, and the activity goes on.
    isAwaitingStateTransitionDuringExit_ = false;
    CallExitCallback(false);
    if (callback) callback(true);
    return;
  }
  // Two or more means that another caller already holds the activity. While the first entry is
  // still under way the callback shares its result; afterwards it gets true at once.
  if (entered_->Value() >= 2) {
    Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered_->Value());
    if (isEntering_) {
      enterCallback_.push_back(std::move(callback));
    } else if (callback) {
      callback(true);
    }
    return;
  }
  // Flag and callback are set before anything is started, because without a window to show the
  // success is reported inside this same call.
  isEntering_ = true;
  enterCallback_.push_back(std::move(callback));
  if (States() != nullptr) {
    EnterActivityState();
  } else {
    ShowActivityWindow([this] { FinishEntering(true); }, [this] { HandleCanceledActivityWindowShow(); });
  }
}

// The callback is queued before the release, so each outcome below, including a refused release,
// can answer it through `CallExitCallback`.
void ActivityService::Exit(bool withTransition, std::function<void(bool)> callback) {
  if (!entered_) entered_ = std::make_unique<Semaphore>();
  Log::Info("Activity Exit");
  exitCallback_.push_back(std::move(callback));
  try {
    entered_->Release();
  } catch (const FrameworkException&) {
    CallExitCallback(false);
    Exceptions::Throw(InvalidOperationException("Trying to exit Activity when it was not entered"));
    return;
  }
  // Not the last holder: the callback stays queued until the final exit is settled.
  if (entered_->Value() > 0) {
    Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered_->Value());
    return;
  }
  lastExitStateWithTransition_ = withTransition;
  // The activity state has not been requested yet, so there is nothing to leave. Clearing the
  // flags keeps the next state event from entering it after all. `isEntering_` can be false here,
  // when the wait was for resuming a state that another one had replaced.
  if (isAwaitingStateMachineStartup_ || isAwaitingStateTransition_) {
    Log::Info(isAwaitingStateMachineStartup_ ? "Exit Activity during state during state machine startup wait"
                                             : "Exit Activity during state transition wait");
    isAwaitingStateMachineStartup_ = false;
    isAwaitingStateTransition_ = false;
    if (isEntering_) FinishEntering(false);
    CallExitCallback(true);
    return;
  }
  if (activityState_) {
    HideActivityAndExitState(withTransition);
    return;
  }
  // The state may be on its way in but is not held yet, so it cannot be left until the switch
  // ends.
  if (IStateService* states = States(); states != nullptr && states->IsSwitchingStates()) {
    // Completed once the activity state becomes active, or answered by the next `Enter`.
    isAwaitingStateTransitionDuringExit_ = true;
    return;
  }
  HideActivityAndExitState(withTransition);
}

// Takes the state before hiding, which also ends the watch on it; otherwise leaving it below would
// look like an interruption to `ActivityStateExited`. The handlers keep their own reference, since
// the member is null by then.
void ActivityService::HideActivityAndExitState(bool withTransition) {
  std::shared_ptr<IState> state = TakeActivityState();
  HideActivityWindow(
      withTransition,
      [this, state] {
        Log::InfoFormat("Hide Activity Window Success. Leaving ActivityState '{0}'", IdentifierOf(state));
        if (IStateService* states = States(); states != nullptr && state) states->ExitState(state);
        CallExitCallback(true);
      },
      [this, state] {
        Log::Info("Hide Activity Window Fail.");
        // If someone entered again while the window was hiding, the count is above zero and the
        // state is left alone.
        if (entered_->Value() == 0 && state) {
          Log::Info("Leaving ActivityState on exit cancel");
          if (IStateService* states = States()) states->ExitState(state);
        }
        CallExitCallback(false);
      });
}

// Uses the transition choice of the latest `Enter`, even one that merely raised the count. A
// window that is missing or already visible counts as shown, and `failure` is then not called.
void ActivityService::ShowActivityWindow(std::function<void()> success, std::function<void()> failure) {
  IActivityWindow* window = Window();
  if (window != nullptr && !window->IsVisible()) {
    Log::Info("Activity show ActivityWindow");
    window->Show(enterWithTransition_, std::move(success), std::move(failure));
    return;
  }
  if (success) {
    Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
    success();
  }
}

// Unlike showing, hiding does not look at visibility: an existing window is always asked.
void ActivityService::HideActivityWindow(bool withTransition, std::function<void()> success, std::function<void()> failure) {
  if (IActivityWindow* window = Window()) {
    Log::Info("Activity hide ActivityWindow");
    window->Hide(withTransition, std::move(success), std::move(failure));
    return;
  }
  if (success) {
    Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
    success();
  }
}

// With the count at zero the final exit came before the cancelled show, so this is no error.
// Otherwise the waiting callers get false and the count stays as it is.
void ActivityService::HandleCanceledActivityWindowShow() {
  if (entered_->Value() == 0) return;
  Log::Error("Something is interfering with ActivityWindow while Activity is using it. This should never happen!");
  FinishEntering(false);
}

// Either enters the state now or notes which event to wait for. Shutdown is tested first and
// shares the start-up flag, so the entry is taken up again at the next successful start.
void ActivityService::EnterActivityState() {
  IStateService* states = States();
  if (states == nullptr) return;
  if (states->IsShuttingDown()) {
    Log::Warning(
        "Activity attempting to enter activity state while state machine is shutting down. This is a prohibited action.");
    isAwaitingStateMachineStartup_ = true;
  } else if (!states->IsStarted()) {
    Log::Info("Activity awaiting for state machine startup.");
    isAwaitingStateMachineStartup_ = true;
  } else if (states->IsSwitchingStates()) {
    Log::Info("Activity awaiting for end of state transition.");
    isAwaitingStateTransition_ = true;
  } else {
    EnterState();
  }
}

void ActivityService::EnterState() {
  const std::string key = config_ ? config_->activityStateKey : std::string();
  if (key.empty()) {
    Log::Error("Activity State in activity config is not configured. Check ActivityConfig.");
    return;
  }
  Log::InfoFormat("Enter ActivityState '{0}'", key);
  if (IStateService* states = States()) states->EnterState(key);
}

// The flag is cleared before the conditions are checked again, because the machine may already be
// switching and the entry then moves on to the other wait.
void ActivityService::StatesOnStartSucceeded() {
  if (!isAwaitingStateMachineStartup_) return;
  isAwaitingStateMachineStartup_ = false;
  EnterActivityState();
}

// Events in the middle of a switch are ignored; the flags are acted on once the machine has
// settled.
void ActivityService::StatesOnActiveStateChanged(const std::shared_ptr<IState>& previous,
                                                 const std::shared_ptr<IState>& current) {
  IStateService* states = States();
  if ((states != nullptr && states->IsSwitchingStates()) || Core::IsDeinitializing()) return;
  if (isAwaitingStateTransition_) {
    isAwaitingStateTransition_ = false;
    // An interrupted activity gets its window back without a transition before its state is
    // requested. That state's own activation then arrives here again and is held by the last
    // branch below.
    if (wasActivityStateAborted_) {
      wasActivityStateAborted_ = false;
      if (IActivityWindow* window = Window()) window->Show(false, {}, {});
    }
    EnterState();
    return;
  }
  if (!current || !config_ || current->Identifier() != config_->activityStateKey) return;
  if (isEntering_) {
    Log::InfoFormat("ActivityState became active over '{0}'", IdentifierOf(previous));
    OnActivityStateBecameActive(current);
  } else if (entered_->Value() > 0 && !activityState_) {
    // The activity state resumed after another state took over: held again, so the final exit
    // leaves it.
    HoldActivityState(current);
  }
}

// A zero count alone does not prove outside use, since a final exit waiting for this switch has
// also brought it to zero.
void ActivityService::OnActivityStateBecameActive(const std::shared_ptr<IState>& state) {
  if (entered_->Value() == 0 && !isAwaitingStateTransitionDuringExit_) {
    Log::Warning(
        "Activity State became active without use of Core.Activity service. This is not recommended.Use "
        "'Core.Activity.Enter' instead of manipulating ActivityState yourself.");
    return;
  }
  // Held before the window is shown, so an `Exit` during the show finds a state to leave.
  if (!activityState_) HoldActivityState(state);
  if (isAwaitingStateTransitionDuringExit_) {
    // The final exit that waited for this switch completes now. Its flag is cleared so the
    // next `Enter` enters again, and entering callbacks still pending learn it failed.
    isAwaitingStateTransitionDuringExit_ = false;
    isAwaitingStateTransition_ = false;
    if (isEntering_) FinishEntering(false);
    HideActivityAndExitState(lastExitStateWithTransition_);
    return;
  }
  ShowActivityWindow([this] { FinishEntering(true); },
                     [this] {
                       // Null means that an exit or the state's own end has already taken it, and
                       // the cleanup belongs to that path.
                       if (!activityState_) return;
                       HandleCanceledActivityWindowShow();
                       std::shared_ptr<IState> held = TakeActivityState();
                       if (IStateService* states = States()) states->ExitState(held);
                     });
}

// Runs when the held state ends without this service having let go of it. If entries remain open,
// the window is hidden and the next settled state change brings the state back.
void ActivityService::ActivityStateExited() {
  TakeActivityState();
  if (entered_->Value() <= 0) return;
  Log::Info("ActivityState exited. It will be resumed once next state is loaded.");
  wasActivityStateAborted_ = true;
  isAwaitingStateTransition_ = true;
  if (IActivityWindow* window = Window()) window->Hide(false, {}, {});
}

void ActivityService::HoldActivityState(std::shared_ptr<IState> state) {
  activityState_ = std::move(state);
  activityStateExited_ = activityState_->Exited().Subscribe([this](const std::shared_ptr<IState>&) { ActivityStateExited(); });
}

// Stops watching and hands over ownership in one step, leaving the service without a state.
std::shared_ptr<IState> ActivityService::TakeActivityState() {
  activityStateExited_.Reset();
  return std::exchange(activityState_, nullptr);
}

}  // namespace framework
