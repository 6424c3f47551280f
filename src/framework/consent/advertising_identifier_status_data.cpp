/*
 * Keeps a consent status derived from the platform's advertising identifier answer in the settings
 * store and tells subscribers when it changes. Construction starts a request; its answer is moved
 * to the main thread, stored, and completes the task that waiters hold. Reads use the stored value
 * and start another request if there is none. Callbacks hold the shared state weakly, so an answer
 * arriving after the owner is gone is dropped.
 */
#include "src/framework/consent/advertising_identifier_status_data.hpp"

#include "engine/core/engine.hpp"
#include "platform/ad_id/advertising_identifier.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {

namespace {
engine::SettingsStore* SettingsOrNull() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine != nullptr ? &engine->GetSettings() : nullptr;
}
}  // namespace

struct PlatformAdvertisingIdentifierStatusData::State {
  engine::Event<ConsentStatus> changed{"AdvertisingIdentifierStatusData.ConsentStatusChanged"};
  TaskSource<void> request;
  bool requestRunning = false;
  int requestId = 0;

  // Stores `status` and, when it differs from the stored one, announces it at the next
  // main-thread dispatch (subscribers made right after creation still hear it).
  static void Store(const std::shared_ptr<State>& self, ConsentStatus status) {
    engine::SettingsStore* settings = SettingsOrNull();
    if (settings == nullptr) return;  // the application is gone
    // `HasKey` tells a missing entry from a stored 0, so the first status is saved and announced
    // whatever its number.
    const bool known = settings->HasKey(kKey);
    const auto before = static_cast<ConsentStatus>(settings->GetInt(kKey, 0));
    if (known && before == status) return;
    settings->SetInt(kKey, static_cast<int>(status));
    std::weak_ptr<State> weak = self;
    ThreadUtility::EnqueueOnMainThread([weak, status] {
      if (auto state = weak.lock()) state->changed.Raise(status);
    });
  }

  void Complete() {
    // Cleared before the result is set, so code woken by the task finds no request running.
    requestRunning = false;
    request.SetResult();
  }
};

PlatformAdvertisingIdentifierStatusData::PlatformAdvertisingIdentifierStatusData() : state_(std::make_shared<State>()) {
  StartRequest();
}

PlatformAdvertisingIdentifierStatusData::~PlatformAdvertisingIdentifierStatusData() = default;

void PlatformAdvertisingIdentifierStatusData::StartRequest() {
  State& state = *state_;
  if (state.requestRunning) return;
  state.requestRunning = true;
  // A completed source cannot serve a second request, so it is replaced; the first request uses
  // the initial one.
  if (state.request.IsCompleted()) state.request = TaskSource<void>();
  const int id = ++state.requestId;
  std::weak_ptr<State> weak = state_;
  // Shared by all copies of the callback; the atomic exchange lets one answer through even if
  // several arrive on different threads.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  const bool served = platform::AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(
      [weak, id, answered](const platform::AdvertisingIdentifierInfo& info) {
        if (answered->exchange(true)) return;  // only the first answer counts
        const ConsentStatus status = info.trackingEnabled ? ConsentStatus::Granted : ConsentStatus::Denied;
        ThreadUtility::ExecuteOnMainThread([weak, id, status] {
          auto self = weak.lock();
          // Ignores an answer whose request was superseded or already completed.
          if (!self || self->requestId != id || !self->requestRunning) return;
          State::Store(self, status);
          self->Complete();
        });
      });
  // A refused request counts as denied and completes at once, so waiters are not left hanging.
  if (!served) {
    State::Store(state_, ConsentStatus::Denied);
    state.Complete();
  }
}

engine::Event<ConsentStatus>& PlatformAdvertisingIdentifierStatusData::ConsentStatusChanged() { return state_->changed; }

Task<void> PlatformAdvertisingIdentifierStatusData::WaitForInitialization() { return state_->request.GetTask(); }

ConsentStatus PlatformAdvertisingIdentifierStatusData::GetConsentStatus() {
  engine::SettingsStore* settings = SettingsOrNull();
  if (settings == nullptr) return ConsentStatus::Unknown;
  if (settings->HasKey(kKey)) {
    const int stored = settings->GetInt(kKey, 0);
    // Only 0 to 2 are accepted; a stored 3 or -1 reads as `Unknown`.
    return stored >= 0 && stored <= 2 ? static_cast<ConsentStatus>(stored) : ConsentStatus::Unknown;
  }
  // This call still returns `Unknown` even if the request settles immediately; the next one reads
  // the stored result.
  StartRequest();
  return ConsentStatus::Unknown;
}

void PlatformAdvertisingIdentifierStatusData::SetConsentStatus(ConsentStatus) {
  Log::Warning("You can't set advertising identifier consent status. This action will have no effect!");
}

}  // namespace framework
