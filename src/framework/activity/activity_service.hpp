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

// The activity: a counter of open entries. The first `Enter` shows the UI service's activity
// window (or, without one, reports a successful show); further entries only count. The final
// `Exit` hides the window and answers every waiting exit callback.
//
// No state service is built, so the activity state of a state machine is not kept; the
// service counts, calls back and logs. An `Exit` without an `Enter` gives its callbacks false
// and reports "Trying to exit Activity when it was not entered"; when exceptions are not
// thrown the exit then goes on as a final exit and reports true, as specified.
class ActivityService final : public AsyncCoreService, public IActivityService {
 public:
  static constexpr const char* kTypeName = "Orvantis.ActivityService";

  [[nodiscard]] bool IsEntered() const override { return entered_ && entered_->Value() > 0; }
  void Enter(bool withTransition = true, std::function<void(bool)> callback = {}) override;
  void Exit(bool withTransition = true, std::function<void(bool)> callback = {}) override;

  [[nodiscard]] int EnteredCount() const { return entered_ ? entered_->Value() : 0; }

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

  std::shared_ptr<ActivityConfig> config_;
  std::vector<std::function<void(bool)>> enterCallback_;
  bool enterWithTransition_ = true;
  std::vector<std::function<void(bool)>> exitCallback_;
  bool lastExitStateWithTransition_ = false;
  std::unique_ptr<Semaphore> entered_;
  bool isEntering_ = false;
};

}  // namespace framework
