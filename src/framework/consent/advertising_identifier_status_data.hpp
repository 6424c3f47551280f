#pragma once

#include <memory>

#include "engine/core/event.hpp"
#include "src/framework/consent/consent_types.hpp"
#include "src/framework/threading/task.hpp"

namespace framework {

// The status of the advertising-identifier kind, which the platform decides.
class IAdvertisingIdentifierStatusData {
 public:
  virtual ~IAdvertisingIdentifierStatusData() = default;
  virtual engine::Event<ConsentStatus>& ConsentStatusChanged() = 0;
  // Completes when the current identifier request has completed.
  virtual Task<void> WaitForInitialization() = 0;
  [[nodiscard]] virtual ConsentStatus GetConsentStatus() = 0;
  virtual void SetConsentStatus(ConsentStatus status) = 0;
};

// Asks the platform for the advertising identifier when created: `Granted` when tracking is
// enabled, `Denied` otherwise or when the platform cannot serve the request. The status is
// kept in the settings store under "consent_status_AdvertisingIdentifier". The platform may
// answer on any thread; the answer is handled, and the change announced, on the main thread.
class PlatformAdvertisingIdentifierStatusData final : public IAdvertisingIdentifierStatusData {
 public:
  static constexpr const char* kTypeName = "Orvantis.Consent.PlatformAdvertisingIdentifierStatusData";
  static constexpr const char* kKey = "consent_status_AdvertisingIdentifier";

  PlatformAdvertisingIdentifierStatusData();
  ~PlatformAdvertisingIdentifierStatusData() override;

  engine::Event<ConsentStatus>& ConsentStatusChanged() override;
  Task<void> WaitForInitialization() override;
  // The stored status; without one a new request starts (unless one runs) and the answer is
  // `Unknown` for now.
  [[nodiscard]] ConsentStatus GetConsentStatus() override;
  // Logs that the status cannot be set; nothing changes.
  void SetConsentStatus(ConsentStatus status) override;

 private:
  struct State;
  void StartRequest();

  std::shared_ptr<State> state_;
};

}  // namespace framework
