#include "src/framework/host/component_host_service.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "src/framework/diagnostics/framework_exception.hpp"
#include "src/framework/threading/thread_utility.hpp"

namespace framework {

void HostComponent::Update() {
  if (!events_->frameUpdate.Empty()) events_->frameUpdate.Raise();
  ThreadUtility::InvokeAwaitingCallbacks();
}

void HostComponent::LateUpdate() {
  if (!events_->lateFrameUpdate.Empty()) events_->lateFrameUpdate.Raise();
}

void HostComponent::OnApplicationPause(bool paused) { events_->applicationPause.Raise(paused); }
void HostComponent::OnApplicationFocus(bool focused) { events_->applicationFocus.Raise(focused); }
void HostComponent::OnApplicationQuit() { events_->applicationQuit.Raise(); }
void HostComponent::OnDisable() { events_->disable.Raise(); }

ComponentHostService::ComponentHostService() : events_(std::make_shared<HostEvents>()) {
  ThreadUtility::InvokeAwaitingCallbacks();
}

ComponentHostService::~ComponentHostService() = default;

void ComponentHostService::InitializeService() {
  if (engine::Engine::CurrentOrNull() == nullptr) throw InvalidOperationException("The component host needs a running engine.");
  engine::GameObject* host = engine::GameObject::Create("ComponentHost");
  behaviour_ = host->AddComponent<HostComponent>(events_);
  engine::Engine::Current().DontDestroyOnLoad(host);
}

void ComponentHostService::DeinitializeService() {
  if (engine::Engine::CurrentOrNull() == nullptr) return;
  if (HostComponent* behaviour = behaviour_.Get()) {
    behaviour->StopAllRoutines();
    engine::Engine::Current().Destroy(&behaviour->GetGameObject());
  }
}

}  // namespace framework
