/*
 * Maps consent statuses to integers in the engine settings, one key per kind, and guards the
 * creation of the data-service variant. Reads and writes build the key the same way, so both reach
 * the same entry.
 */
#include "src/framework/consent/consent_status_data.hpp"

#include "engine/core/engine.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/diagnostics/exceptions.hpp"

namespace framework {

namespace {
// Analytics gives "consent_status_Analytics", so renaming an enum entry would orphan its saved
// values.
std::string KeyOf(ConsentType type) { return SettingsStoreConsentStatusData::kKeyPrefix + EnumToString(type); }
}  // namespace

ConsentStatus SettingsStoreConsentStatusData::GetConsentStatus(ConsentType type) const {
  const int stored = engine::Engine::Current().GetSettings().GetInt(KeyOf(type), 0);
  // Checked before the cast: a stored 3 matches no status and reads as Unknown.
  if (stored < 0 || stored > 2) return ConsentStatus::Unknown;
  return static_cast<ConsentStatus>(stored);
}

void SettingsStoreConsentStatusData::SetConsentStatus(ConsentType type, ConsentStatus status) {
  engine::Engine::Current().GetSettings().SetInt(KeyOf(type), static_cast<int>(status));
}

Task<bool> SettingsStoreConsentStatusData::SaveConsentStatuses() {
  engine::Engine::Current().GetSettings().Save();
  return Task<bool>::FromResult(true);
}

DataServiceConsentStatusData::DataServiceConsentStatusData() {
  // Throwing here keeps ConsentStatusController from adopting this store.
  if (Core::Data() == nullptr) {
    Exceptions::Throw(InvalidOperationException(
        "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or change "
        "'$consentStatusDataTypeName' in '$ConsentConfigNode'."));
  }
}

}  // namespace framework
