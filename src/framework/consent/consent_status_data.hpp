#pragma once

#include <memory>

#include "src/framework/consent/consent_types.hpp"
#include "src/framework/threading/task.hpp"

namespace framework {

// Where the statuses of the consent kinds other than the advertising identifier are kept.
class IConsentStatusData {
 public:
  virtual ~IConsentStatusData() = default;
  virtual Task<void> WaitForInitialization() = 0;
  [[nodiscard]] virtual ConsentStatus GetConsentStatus(ConsentType type) const = 0;
  virtual void SetConsentStatus(ConsentType type, ConsentStatus status) = 0;
  virtual Task<bool> SaveConsentStatuses() = 0;
};

// The settings store: one integer per kind under "consent_status_" + the kind's name, 0
// (`Unknown`) when absent. Ready at once; every write is already durable.
class SettingsStoreConsentStatusData final : public IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "Orvantis.Consent.SettingsStoreConsentStatusData";
  static constexpr const char* kKeyPrefix = "consent_status_";

  Task<void> WaitForInitialization() override { return Task<void>::Completed(); }
  [[nodiscard]] ConsentStatus GetConsentStatus(ConsentType type) const override;
  void SetConsentStatus(ConsentType type, ConsentStatus status) override;
  Task<bool> SaveConsentStatuses() override;
};

// The same keys in the data service's local container. No data service is built, so creating
// it reports an error and it keeps every status `Unknown`.
class DataServiceConsentStatusData final : public IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "Orvantis.Consent.DataServiceConsentStatusData";

  DataServiceConsentStatusData();
  Task<void> WaitForInitialization() override { return Task<void>::Completed(); }
  [[nodiscard]] ConsentStatus GetConsentStatus(ConsentType) const override { return ConsentStatus::Unknown; }
  void SetConsentStatus(ConsentType, ConsentStatus) override {}
  Task<bool> SaveConsentStatuses() override { return Task<bool>::FromResult(false); }
};

}  // namespace framework
