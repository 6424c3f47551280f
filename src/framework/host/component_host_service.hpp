#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/framework/core/core_service.hpp"

namespace framework {

// The frame and application notifications of the framework's host object, for code that is
// not itself attached to a scene object.
class IComponentHostService : public virtual ICoreService {
 public:
  virtual engine::Event<>& FrameUpdate() = 0;
  virtual engine::Event<>& LateFrameUpdate() = 0;
  // True when the application is being paused.
  virtual engine::Event<bool>& ApplicationPause() = 0;
  // True when focus is gained.
  virtual engine::Event<bool>& ApplicationFocus() = 0;
  virtual engine::Event<>& ApplicationQuit() = 0;
  virtual engine::Event<>& Disable() = 0;
};

// The subscriber lists of a host, shared by the service and its component.
struct HostEvents {
  engine::Event<> frameUpdate{"ComponentHost.FrameUpdate"};
  engine::Event<> lateFrameUpdate{"ComponentHost.LateFrameUpdate"};
  engine::Event<bool> applicationPause{"ComponentHost.ApplicationPause"};
  engine::Event<bool> applicationFocus{"ComponentHost.ApplicationFocus"};
  engine::Event<> applicationQuit{"ComponentHost.ApplicationQuit"};
  engine::Event<> disable{"ComponentHost.Disable"};
};

// The component of the host object. Once per frame, in its update, it raises `FrameUpdate`
// and then runs the callbacks other threads handed to the main thread (`ThreadUtility`); after
// all updates it raises `LateFrameUpdate`. It forwards pause, focus, quit and disable.
class HostComponent final : public engine::Component {
 public:
  explicit HostComponent(std::shared_ptr<HostEvents> events) : events_(std::move(events)) {}

  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDisable() override;

 private:
  std::shared_ptr<HostEvents> events_;
};

// Owns the persistent host object ("ComponentHost") that carries the `HostComponent`.
// Creating the service drains the main-thread queue once, which marks the dispatcher as
// running.
class ComponentHostService final : public CoreService, public IComponentHostService {
 public:
  static constexpr const char* kTypeName = "Orvantis.ComponentHostService";

  ComponentHostService();
  ~ComponentHostService() override;

  engine::Event<>& FrameUpdate() override { return events_->frameUpdate; }
  engine::Event<>& LateFrameUpdate() override { return events_->lateFrameUpdate; }
  engine::Event<bool>& ApplicationPause() override { return events_->applicationPause; }
  engine::Event<bool>& ApplicationFocus() override { return events_->applicationFocus; }
  engine::Event<>& ApplicationQuit() override { return events_->applicationQuit; }
  engine::Event<>& Disable() override { return events_->disable; }

  // The host component, or null before `Initialize` and once its object is destroyed.
  [[nodiscard]] HostComponent* Behaviour() const { return behaviour_.Get(); }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  std::shared_ptr<HostEvents> events_;
  engine::Ref<HostComponent> behaviour_;
};

}  // namespace framework
