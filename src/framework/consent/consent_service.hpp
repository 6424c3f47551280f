#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/consent/consent_status_controller.hpp"
#include "src/framework/consent/consent_types.hpp"
#include "src/framework/consent/consent_view.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/threading/task.hpp"

namespace framework {

class TypeInfo;

// The user's decisions on the consent kinds: stored, asked for through consent views, and
// announced on every change. Reached with `Core::GetService<IConsentService>()`.
class IConsentService {
 public:
  virtual ~IConsentService() = default;
  // Raised on the main thread with a single kind and its new status.
  virtual engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() = 0;
  // The stored status of a single kind; a mask of several kinds (or None, All) logs a warning
  // and gives `Unknown`.
  [[nodiscard]] virtual ConsentStatus GetConsentStatus(ConsentType type) = 0;
  // Sets every single kind in the mask (no change event, no save).
  virtual void SetConsentStatus(ConsentType type, ConsentStatus status) = 0;
  // Asks for the kinds of `type` through the configured views in priority order.
  virtual Task<ConsentViewResult> AskForConsentAsync(ConsentType type) = 0;
  // Shows the management view with the states of every kind.
  virtual Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
};

// The consent service, configured by the "consent" node.
//
// At initialisation it creates the status stores and the view list (views naming the same
// type share one entry; entries sorted by the priority of their kinds: privacy policy,
// analytics, profiling, over 16, advertising identifier), then starts asking for the kinds
// configured to be asked automatically whose status is still `Unknown`, without waiting.
//
// A request shows each view whose kinds meet the request, one after another, with the current
// states of all the view's kinds; the states the views return are stored when they differ
// from the recorded ones (each raising `ConsentStatusChanged`) and saved. A view that answers
// with an error ends the request with that error, and nothing is stored, raised or saved (not
// even what the views before it decided).
class ConsentService final : public CoreService, public IConsentService {
 public:
  static constexpr const char* kTypeName = "Orvantis.Consent.ConsentService";

  ConsentService();
  ~ConsentService() override;

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  [[nodiscard]] ConsentStatus GetConsentStatus(ConsentType type) override;
  void SetConsentStatus(ConsentType type, ConsentStatus status) override;
  Task<ConsentViewResult> AskForConsentAsync(ConsentType type) override;
  Task<ConsentViewResult> OpenConsentManagementAsync() override;

  // The supported kinds: the OR of all configured kinds.
  [[nodiscard]] ConsentType SupportedConsentTypes() const { return supportedConsentTypes_; }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  struct ViewEntry {
    const TypeInfo* viewType = nullptr;
    ConsentType consentTypes = ConsentType::None;
  };

  Task<void> AskForConsentAutomatically(ConsentType automaticMask, bool hasMask);
  // Stores the states that differ from `recorded`, raising a change for each; true when any
  // changed.
  bool ApplyStates(const std::vector<ConsentState>& states, const std::vector<ConsentState>& recorded, const char* method);
  [[nodiscard]] std::vector<ConsentState> RecordStatuses();
  [[nodiscard]] const TypeInfo* ResolveViewType(const std::string& name) const;

  std::unique_ptr<ConsentStatusController> controller_;
  std::vector<ViewEntry> consentViewsInfo_;
  ConsentType supportedConsentTypes_ = ConsentType::None;
  const TypeInfo* consentConfigurationView_ = nullptr;
  engine::Subscription controllerChanged_;
  engine::Event<ConsentType, ConsentStatus> changed_{"ConsentService.ConsentStatusChanged"};
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace framework
