/*
 * Runs the shared start and stop sequence of a service: BeginInitialize refuses a repeated start,
 * Succeed marks the service initialised and RunDeinitialize undoes that. The flag stays false
 * between BeginInitialize and Succeed.
 */
#include "src/monetization/sdk/firebase_services.hpp"

#include "engine/core/log.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

bool FirebaseServiceLifeCycle::BeginInitialize() {
  Utils::Log(std::string(className_) + "::Initialize");
  if (isInitialized_) {
    engine::Debug::LogWarning(std::string("Cannot initialize service of type '") + className_ + "'. It's already initialized.");
    return false;
  }
  willInitialize_.Raise();
  return true;
}

void FirebaseServiceLifeCycle::Succeed() {
  // Set before the event, so its handlers already see IsInitialized return true.
  isInitialized_ = true;
  initializationSucceeded_.Raise();
}

void FirebaseServiceLifeCycle::RunDeinitialize() {
  Utils::Log(std::string(className_) + "::Deinitialize");
  if (isInitialized_) {
    willDeinitialize_.Raise();
  } else {
    engine::Debug::LogWarning(std::string("Cannot deinitialize service of type '") + className_ + "'. It is not initialized.");
  }
  // Cleared between the two events; Deinitialized is raised even after the warning.
  isInitialized_ = false;
  deinitialized_.Raise();
}

}  // namespace sdk
