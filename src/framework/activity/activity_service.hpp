#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/core/facade_services.hpp"
#include "src/framework/util/semaphore.hpp"

namespace framework {

// The "activityConfig" node.
class ActivityConfig : public ConfigNode {
 public:
  static constexpr const char* kKey = "activityConfig";
  std::string activityStateKey = "activity";
  [[nodiscard]] std::string Key() const override { return kKey; }
  static void DescribeFields(FieldList<ActivityConfig>& fields) {
    fields.Add<&ActivityConfig::activityStateKey>("activityStateKey");
    fields.Base<ConfigNode>();
  }
};

// The activity: a counter of open entries. The first `Enter` enters the state service's
// activity state (named by `activityStateKey`) when a state service is installed and shows the
// UI service's activity window once that state is active; without a state service it shows the
// window at once (or, without one, reports a successful show). Further entries only count.
// The final `Exit` hides the window, leaves the activity state and answers every waiting exit
// callback. While the state machine starts or switches states, entering and exiting wait for
// its next start or active-state change.
//
// An `Exit` without an `Enter` gives its callbacks false and reports "Trying to exit Activity
// when it was not entered"; when exceptions are not thrown the exit then goes on as a final
// exit and reports true. A final exit that waited for a state switch answers the entering
// callbacks still pending with false, as the other waiting exits do, and a resumed activity
// state is held again so that the final exit leaves it.
class ActivityService final : public AsyncCoreService, public IActivityService {
 public:
  static constexpr const char* kTypeName = "Orvantis.ActivityService";

  [[nodiscard]] bool IsEntered() const override { return entered_ && entered_->Value() > 0; }
  using IActivityService::Enter;
  using IActivityService::Exit;
  void Enter(bool withTransition, std::function<void(bool)> callback) override;
  void Exit(bool withTransition, std::function<void(bool)> callback) override;

  [[nodiscard]] int EnteredCount() const { return entered_ ? entered_->Value() : 0; }
  // The state serving as the activity state, or null (tests).
  [[nodiscard]] const std::shared_ptr<IState>& ActivityState() const { return activityState_; }

 protected:
  void InitializeService(std::function<void(bool)> callback) override;
  void DeinitializeService(std::function<void()> callback) override;

 private:
  void FinishEntering(bool result);
  void CallExitCallback(bool result);
  void ShowActivityWindow(std::function<void()> success, std::function<void()> failure);
  void HideActivityWindow(bool withTransition, std::function<void()> success, std::function<void()> failure);
  void HideActivityAndExitState(bool withTransition);
  void HandleCanceledActivityWindowShow();

  void EnterActivityState();
  void EnterState();
  void StatesOnStartSucceeded();
  void StatesOnActiveStateChanged(const std::shared_ptr<IState>& previous, const std::shared_ptr<IState>& current);
  void OnActivityStateBecameActive(const std::shared_ptr<IState>& state);
  void ActivityStateExited();
  void HoldActivityState(std::shared_ptr<IState> state);
  std::shared_ptr<IState> TakeActivityState();

  std::shared_ptr<ActivityConfig> config_;
  std::shared_ptr<IState> activityState_;
  std::vector<std::function<void(bool)>> enterCallback_;
  bool enterWithTransition_ = true;
  std::vector<std::function<void(bool)>> exitCallback_;
  bool isAwaitingStateTransition_ = false;
  bool isAwaitingStateMachineStartup_ = false;
  bool isAwaitingStateTransitionDuringExit_ = false;
  bool lastExitStateWithTransition_ = false;
  bool wasActivityStateAborted_ = false;
  std::unique_ptr<Semaphore> entered_;
  bool isEntering_ = false;

  engine::Subscription activityStateExited_;
  engine::Subscription statesActiveStateChanged_;
  engine::Subscription statesStartSucceeded_;
  engine::Subscription disableAllTouches_;
  engine::Subscription enableAllTouches_;
};

}  // namespace framework
