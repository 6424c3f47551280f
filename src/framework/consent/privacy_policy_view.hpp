#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "src/framework/config/config_node.hpp"
#include "src/framework/consent/consent_view.hpp"

namespace framework {

// The "core.default_pp_screen" node.
class PrivacyPolicyViewConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "core.default_pp_screen";

  // Carried; the view takes its links from the application metadata service.
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<std::string> localizedUrls;
  int companyIndex = 0;
  bool pauseEngineWhenDisplayingPopup = true;
  bool useLocalizationModule = true;
  std::string popupTitleKey = "pp_popup_title";
  std::string popupContentKey = "pp_popup_contents_both";
  std::string privacyPolicyButtonLabelKey = "pp_privacy_policy_button_label";
  std::string termsOfServiceButtonLabelKey = "pp_tos_button_label";
  std::string acknowledgeButtonLabelKey = "pp_ack_button_label";
  std::string cancelMessageKey = "pp_cancel_label";
  std::string popupTitleText = "Important Notice";
  std::string popupContentText = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
  std::string privacyPolicyButtonLabelText = "Privacy Policy";
  std::string termsOfServiceButtonLabelText = "Terms of Service";
  std::string acknowledgeButtonLabelText = "Accept & Continue";
  std::string cancelMessageText = "You need to accept the privacy policy first.";

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(FieldList<PrivacyPolicyViewConfigNode>& fields) {
    fields.Add<&PrivacyPolicyViewConfigNode::termsOfServiceUrl>("termsOfServiceUrl");
    fields.Add<&PrivacyPolicyViewConfigNode::privacyPolicyUrl>("privacyPolicyUrl");
    fields.Add<&PrivacyPolicyViewConfigNode::localizedUrls>("localizedUrls");
    fields.Add<&PrivacyPolicyViewConfigNode::companyIndex>("companyIndex");
    fields.Add<&PrivacyPolicyViewConfigNode::pauseEngineWhenDisplayingPopup>("pauseEngineWhenDisplayingPopup");
    fields.Add<&PrivacyPolicyViewConfigNode::useLocalizationModule>("useLocalizationModule");
    fields.Add<&PrivacyPolicyViewConfigNode::popupTitleKey>("popupTitleKey");
    fields.Add<&PrivacyPolicyViewConfigNode::popupContentKey>("popupContentKey");
    fields.Add<&PrivacyPolicyViewConfigNode::privacyPolicyButtonLabelKey>("privacyPolicyButtonLabelKey");
    fields.Add<&PrivacyPolicyViewConfigNode::termsOfServiceButtonLabelKey>("termsOfServiceButtonLabelKey");
    fields.Add<&PrivacyPolicyViewConfigNode::acknowledgeButtonLabelKey>("acknowledgeButtonLabelKey");
    fields.Add<&PrivacyPolicyViewConfigNode::cancelMessageKey>("cancelMessageKey");
    fields.Add<&PrivacyPolicyViewConfigNode::popupTitleText>("popupTitleText");
    fields.Add<&PrivacyPolicyViewConfigNode::popupContentText>("popupContentText");
    fields.Add<&PrivacyPolicyViewConfigNode::privacyPolicyButtonLabelText>("privacyPolicyButtonLabelText");
    fields.Add<&PrivacyPolicyViewConfigNode::termsOfServiceButtonLabelText>("termsOfServiceButtonLabelText");
    fields.Add<&PrivacyPolicyViewConfigNode::acknowledgeButtonLabelText>("acknowledgeButtonLabelText");
    fields.Add<&PrivacyPolicyViewConfigNode::cancelMessageText>("cancelMessageText");
    fields.Base<ConfigNode>();
  }
};

// The component of "core_default_pp_tos_view", which the native pop-up calls when it closes.
class PrivacyPolicyViewController final : public engine::Component {
 public:
  void Awake() override;
  engine::Event<> PopupClosed{"PrivacyPolicyViewController.PopupClosed"};
};

// The consent view of the native terms-of-service and privacy-policy pop-up. When the native
// pop-up reports its close, every given state is answered `Granted`, in order. One pop-up
// shows at a time for all views: a show while one is pending answers "Can't show multiple
// consent screens at once".
class PrivacyPolicyView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "Orvantis.Consent.PrivacyPolicyView";
  static constexpr const char* kCallbackObject = "core_default_pp_tos_view";
  static constexpr const char* kNativeClass = "com.vellmar.privacy.PrivacyPopup";

  [[nodiscard]] ConsentType SupportedConsentTypes() const override {
    return ConsentType::PrivacyPolicy | ConsentType::Analytics | ConsentType::Profiling | ConsentType::Over16YearsOld;
  }
  Task<ConsentViewResult> Show(std::vector<ConsentState> consentsStates) override;

  // Forgets a pending pop-up (tests, new engines).
  static void ResetPending();
};

}  // namespace framework
