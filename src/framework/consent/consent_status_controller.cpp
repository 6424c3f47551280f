/*
 * Routes status reads and writes by kind, so ConsentService need not know that two stores exist.
 * Both stores are created through the type registry, and a missing one turns its reads into
 * Unknown and its writes into no-ops. Changes travel upwards only from the platform status; writes
 * to the configured store raise nothing here.
 */
#include "src/framework/consent/consent_status_controller.hpp"

#include <exception>

#include "src/framework/logging/log.hpp"
#include "src/framework/reflection/type_registry.hpp"

namespace framework {

ConsentStatusController::ConsentStatusController(const std::string& statusDataTypeName) {
  TypeRegistry& registry = TypeRegistry::Instance();
  try {
    // An unknown name and a constructor that throws a std::exception end alike: `store_` is null
    // and the error below is logged.
    if (const TypeInfo* type = registry.FindIncludingFormerNames(statusDataTypeName)) store_ = type->CreateAs<IConsentStatusData>();
  } catch (const std::exception&) {
    store_.reset();
  }
  if (!store_) {
    Log::ErrorFormat("{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'",
                     "ConsentStatusController", statusDataTypeName, "ConsentConfigNode");
  }
  for (const TypeInfo* type : registry.GetInheritingTypes(typeid(IAdvertisingIdentifierStatusData), false, false)) {
    // Catching inside the loop lets the search go on after a type that fails; the first one
    // created is used.
    try {
      advertisingIdentifier_ = type->CreateAs<IAdvertisingIdentifierStatusData>();
    } catch (const std::exception& error) {
      Log::ErrorFormat("{0} could not create '{1}':\n{2}", "ConsentStatusController", type->FullName(), error.what());
    }
    if (advertisingIdentifier_) break;
  }
  if (!advertisingIdentifier_) {
    Log::WarningFormat(
        "{0} could not find implementation of '{1}' for current platform. Status of AdvertisingIdentifier consent will stay "
        "Unknown.",
        "ConsentStatusController", "IAdvertisingIdentifierStatusData");
    return;
  }
  // Adds the kind to the platform's event, which carries only a status.
  forward_ = advertisingIdentifier_->ConsentStatusChanged().Subscribe(
      [this](ConsentStatus status) { changed_.Raise(ConsentType::AdvertisingIdentifier, status); });
}

Task<void> ConsentStatusController::WaitForInitialization() {
  // Copies keep the stores alive while this waits.
  auto advertisingIdentifier = advertisingIdentifier_;
  auto store = store_;
  // The waits run one after the other, and a missing store is skipped. An exception from either
  // reaches the caller.
  if (advertisingIdentifier) co_await advertisingIdentifier->WaitForInitialization();
  if (store) co_await store->WaitForInitialization();
}

ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType type) {
  if (type == ConsentType::AdvertisingIdentifier) {
    return advertisingIdentifier_ ? advertisingIdentifier_->GetConsentStatus() : ConsentStatus::Unknown;
  }
  return store_ ? store_->GetConsentStatus(type) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType type, ConsentStatus status) {
  if (type == ConsentType::AdvertisingIdentifier) {
    // The platform status may ignore this, so a caller that needs to know has to read the status
    // back.
    if (advertisingIdentifier_) advertisingIdentifier_->SetConsentStatus(status);
    return;
  }
  if (store_) store_->SetConsentStatus(type, status);
}

Task<bool> ConsentStatusController::SaveConsentStatuses() {
  // Without a store the answer is an already completed `false`.
  if (!store_) return Task<bool>::FromResult(false);
  return store_->SaveConsentStatuses();
}

}  // namespace framework
