/*
 * Shows the native terms-of-service and privacy pop-up and turns its close message into a consent
 * result. Show puts a pending record in one static slot, subscribes to the controller component
 * and calls the native class. The close message later reaches the controller, whose event runs
 * OnPopupClosed, which empties the slot and completes the task. While the slot is filled, a second
 * Show answers with an error.
 */
#include "src/framework/consent/privacy_policy_view.hpp"

#include <memory>

#include "platform/native/native_bridge.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/metadata/application_metadata_service.hpp"
#include "src/framework/native/native_proxy_utility.hpp"

namespace framework {

namespace {

// The pop-up in flight, shared by every view instance.
struct PendingPopup {
  TaskSource<ConsentViewResult> completion;
  std::vector<ConsentState> states;
  engine::Subscription closed;
};

std::shared_ptr<PendingPopup>& Pending() {
  static std::shared_ptr<PendingPopup> pending;
  return pending;
}

// Empties the slot before completing the task, so code that resumes on the result can show another
// pop-up at once. The local pointer keeps the record alive until the result is set.
void OnPopupClosed() {
  std::shared_ptr<PendingPopup> pending = std::move(Pending());
  Pending().reset();
  if (!pending) return;
  pending->closed.Reset();
  NativeProxyUtility::RemoveNativeProxy<PrivacyPolicyViewController>(PrivacyPolicyView::kCallbackObject);
  std::vector<ConsentState> granted = pending->states;
  // The message text is ignored, so the close itself counts as consent for each requested kind.
  for (ConsentState& state : granted) state.consentStatus = ConsentStatus::Granted;
  pending->completion.SetResult(ConsentViewResult::FromStates(std::move(granted)));
}

}  // namespace

void PrivacyPolicyViewController::Awake() {
  RegisterMessage("NativePopupClosed", [this](std::string_view) { PopupClosed.Raise(); });
}

Task<ConsentViewResult> PrivacyPolicyView::Show(std::vector<ConsentState> consentsStates) {
  if (Pending()) return Task<ConsentViewResult>::FromResult(ConsentViewResult::FromError("Can't show multiple consent screens at once"));
  auto pending = std::make_shared<PendingPopup>();
  pending->states = std::move(consentsStates);
  Pending() = pending;
  Task<ConsentViewResult> task = pending->completion.GetTask();
  PrivacyPolicyViewController* controller = NativeProxyUtility::GetOrAddNativeProxy<PrivacyPolicyViewController>(kCallbackObject);
  pending->closed = controller->PopupClosed.Subscribe([] { OnPopupClosed(); });

  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;
  // GetService would run the facade's set-up as a side effect, so it is called only when that has
  // already happened.
  auto* metadata = Core::IsSetUp() ? Core::GetService<IApplicationMetadataService>() : nullptr;
  if (metadata != nullptr) {
    privacyPolicyUrl = metadata->GetPrivacyPolicyUrl();
    termsOfServiceUrl = metadata->GetTermsOfServiceUrl();
  } else {
    Log::Error("There is no application metadata service; the privacy pop-up shows no links.");
  }
  std::shared_ptr<Config> config = ConfigTools::TryLoadConfig();
  // Without a configuration, a default node supplies the built-in texts and options.
  auto node = config ? config->GetDeserializedPropertyTree<PrivacyPolicyViewConfigNode>(PrivacyPolicyViewConfigNode::kKey)
                     : std::make_shared<PrivacyPolicyViewConfigNode>();

  platform::NativeBridge::CallStatic(kNativeClass, "ConfigureTosAndPrivacyPolicyPopup", {node->pauseEngineWhenDisplayingPopup});
  // No localization service is built, so the node's own texts are shown.
  if (node->useLocalizationModule && (!Core::IsSetUp() || Core::Localization() == nullptr))
    Log::Error("There is no Localization module in the project. Check your Privacy Policy View Config Node.");
  platform::NativeBridge::CallStatic(
      kNativeClass, "ShowTosAndPrivacyPolicyPopup",
      {node->popupTitleText, node->popupContentText, node->termsOfServiceButtonLabelText, node->privacyPolicyButtonLabelText,
       node->acknowledgeButtonLabelText, termsOfServiceUrl, privacyPolicyUrl, node->cancelMessageText});
  return task;
}

// Sets no result on the dropped record; it only frees the slot for a new Show.
void PrivacyPolicyView::ResetPending() { Pending().reset(); }

}  // namespace framework
