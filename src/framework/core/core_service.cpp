/*
 * Implements the guards around a service's own start and stop hooks. The synchronous base runs the
 * hook and flips its flag once the hook returns; the asynchronous base raises a "will" event,
 * hands the hook a callback and waits for that callback to set the flag and raise the outcome.
 */
#include "src/framework/core/core_service.hpp"

#include "src/framework/json/json_fields.hpp"
#include "src/framework/logging/log.hpp"

namespace framework {

namespace {
// `typeid` on a polymorphic reference yields the dynamic type, so warnings name the concrete
// subclass.
std::string NameOf(const ICoreServiceBase& service) { return CppTypeName(typeid(service)); }
}  // namespace

void CoreService::Initialize() {
  if (isInitialized_) {
    Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", NameOf(*this));
    return;
  }
  InitializeService();
  // Set after the hook, so a hook that throws leaves the service uninitialised.
  isInitialized_ = true;
}

void CoreService::Deinitialize() {
  if (!isInitialized_) {
    Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", NameOf(*this));
    return;
  }
  DeinitializeService();
  isInitialized_ = false;
}

AsyncCoreService::AsyncCoreService() : alive_(std::make_shared<int>(0)) {}

AsyncCoreService::~AsyncCoreService() = default;

void AsyncCoreService::Initialize() {
  if (isInitialized_) {
    Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.", NameOf(*this));
    return;
  }
  willInitialize_.Raise();
  const int generation = ++generation_;
  std::weak_ptr<int> alive = alive_;
  InitializeService([this, alive, generation](bool result) {
    // `alive` is tested first because reading `generation_` needs a living object. The first call
    // takes 1 and its answer moves the counter to 2, so a repeated answer still holding 1 is
    // dropped.
    if (alive.expired() || generation != generation_) return;
    ++generation_;  // one answer per call
    isInitialized_ = result;
    if (result) {
      initializationSucceeded_.Raise();
    } else {
      initializationFailed_.Raise();
    }
  });
}

void AsyncCoreService::Deinitialize() {
  if (!isInitialized_) {
    Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.", NameOf(*this));
    isInitialized_ = false;
    deinitialized_.Raise();
    return;
  }
  willDeinitialize_.Raise();
  const int generation = ++generation_;
  std::weak_ptr<int> alive = alive_;
  DeinitializeService([this, alive, generation] {
    if (alive.expired() || generation != generation_) return;
    ++generation_;
    isInitialized_ = false;
    deinitialized_.Raise();
  });
}

}  // namespace framework
