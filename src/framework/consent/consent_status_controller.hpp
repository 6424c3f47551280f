#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "src/framework/consent/advertising_identifier_status_data.hpp"
#include "src/framework/consent/consent_status_data.hpp"

namespace framework {

// Joins the two status stores: the advertising-identifier kind goes to the platform status,
// every other kind to the configured store. Forwards the platform status's changes.
class ConsentStatusController {
 public:
  // Creates the store named `statusDataTypeName` and the platform status found in the type
  // registry; either may be missing (logged), and its kinds then stay `Unknown`.
  explicit ConsentStatusController(const std::string& statusDataTypeName);

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() { return changed_; }
  // Completes once the advertising-identifier request and then the store are ready.
  Task<void> WaitForInitialization();
  [[nodiscard]] ConsentStatus GetConsentStatus(ConsentType type);
  void SetConsentStatus(ConsentType type, ConsentStatus status);
  Task<bool> SaveConsentStatuses();

 private:
  std::shared_ptr<IConsentStatusData> store_;
  std::shared_ptr<IAdvertisingIdentifierStatusData> advertisingIdentifier_;
  engine::Subscription forward_;
  engine::Event<ConsentType, ConsentStatus> changed_{"ConsentStatusController.ConsentStatusChanged"};
};

}  // namespace framework
