/*
 * Holds one identity record for the process, with a mutex that each read and write takes. Getters
 * return copies made under the lock; separate getter calls may see values from either side of a
 * `Set`.
 */
#include "src/crosspromo/app_identity.hpp"

#include <mutex>

namespace crosspromo {

namespace {

struct Identity {
  std::mutex mutex;
  std::string applicationIdentifier;
  std::string region = "US";
  std::string language = "en";
};

Identity& Current() {
  static Identity identity;
  return identity;
}

}  // namespace

std::string AppIdentity::StoreApplicationIdentifier() {
  std::lock_guard lock(Current().mutex);
  return Current().applicationIdentifier;
}

std::string AppIdentity::RegionCode() {
  std::lock_guard lock(Current().mutex);
  return Current().region;
}

std::string AppIdentity::LanguageCode() {
  std::lock_guard lock(Current().mutex);
  return Current().language;
}

void AppIdentity::Set(std::string storeApplicationIdentifier, std::string regionCode, std::string languageCode) {
  // One lock covers the three fields. The mutex isn't recursive, so no getter may be called while
  // it is held.
  std::lock_guard lock(Current().mutex);
  Current().applicationIdentifier = std::move(storeApplicationIdentifier);
  Current().region = std::move(regionCode);
  Current().language = std::move(languageCode);
}

void AppIdentity::Reset() { Set({}, "US", "en"); }

}  // namespace crosspromo
