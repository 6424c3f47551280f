#include "src/framework/activity/activity_service.hpp"

#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/diagnostics/exceptions.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

namespace {
IActivityWindow* Window() {
  IUIService* ui = Core::IsSetUp() ? Core::UI() : nullptr;
  return ui != nullptr ? ui->ActivityWindow() : nullptr;
}
}  // namespace

void ActivityService::InitializeService(std::function<void(bool)> callback) {
  std::shared_ptr<framework::Config> config = ConfigTools::TryLoadConfig();
  config_ = config ? config->GetDeserializedPropertyTree<ActivityConfig>(ActivityConfig::kKey) : std::make_shared<ActivityConfig>();
  entered_ = std::make_unique<Semaphore>();
  // No state or plug-ins service is built, so there is nothing to subscribe to.
  callback(true);
}

void ActivityService::DeinitializeService(std::function<void()> callback) { callback(); }

void ActivityService::FinishEntering(bool result) {
  isEntering_ = false;
  Log::InfoFormat("Activity finish entering with result '{0}'", result);
  std::vector<std::function<void(bool)>> callbacks = std::move(enterCallback_);
  enterCallback_.clear();
  for (auto& callback : callbacks)
    if (callback) callback(result);
}

void ActivityService::CallExitCallback(bool result) {
  Log::InfoFormat("Activity call exit callback with result '{0}'", result);
  std::vector<std::function<void(bool)>> callbacks = std::move(exitCallback_);
  exitCallback_.clear();
  for (auto& callback : callbacks)
    if (callback) callback(result);
}

void ActivityService::Enter(bool withTransition, std::function<void(bool)> callback) {
  if (!entered_) entered_ = std::make_unique<Semaphore>();
  Log::Info("Activity Enter");
  enterWithTransition_ = withTransition;
  entered_->Raise();
  if (entered_->Value() >= 2) {
    Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered_->Value());
    if (isEntering_) {
      enterCallback_.push_back(std::move(callback));
    } else if (callback) {
      callback(true);
    }
    return;
  }
  isEntering_ = true;
  enterCallback_.push_back(std::move(callback));
  ShowActivityWindow([this] { FinishEntering(true); }, [this] { HandleCanceledActivityWindowShow(); });
}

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
  if (entered_->Value() > 0) {
    Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered_->Value());
    return;
  }
  lastExitStateWithTransition_ = withTransition;
  HideActivityAndExitState(withTransition);
}

void ActivityService::HideActivityAndExitState(bool withTransition) {
  // No state service holds an activity state here, so none is left.
  HideActivityWindow(
      withTransition,
      [this] {
        Log::InfoFormat("Hide Activity Window Success. Leaving ActivityState '{0}'", "");
        CallExitCallback(true);
      },
      [this] {
        Log::Info("Hide Activity Window Fail.");
        CallExitCallback(false);
      });
}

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

void ActivityService::HandleCanceledActivityWindowShow() {
  if (entered_->Value() == 0) return;
  Log::Error("Something is interfering with ActivityWindow while Activity is using it. This should never happen!");
  FinishEntering(false);
}

}  // namespace framework
