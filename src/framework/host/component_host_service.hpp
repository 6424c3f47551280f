#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "src/framework/core/core_service.hpp"

namespace framework {

// A delayed callback, compared by identity: scheduling and cancelling name the same handle.
using HostCallback = std::shared_ptr<const std::function<void()>>;
[[nodiscard]] inline HostCallback MakeHostCallback(std::function<void()> call) {
  return std::make_shared<const std::function<void()>>(std::move(call));
}

// The completion of a routine started with `StartRoutine(routine, callback)`: called, in the
// frame the routine ends in, with the handle that start returned.
using RoutineCompletion = std::function<void(engine::RoutineHandle)>;

// The frame and application notifications of the framework's host object, for code that is
// not itself attached to a scene object, with routines and delayed calls run on that object.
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

  // Calls `callback` once `time` seconds of unscaled time have passed (never in the frame of
  // the call). A null callback is ignored.
  virtual void InvokeAfterRealtime(const HostCallback& callback, float time) = 0;
  // The same in scaled game time: frozen while the time scale is 0.
  virtual void InvokeAfter(const HostCallback& callback, float time) = 0;
  // Stops the wait of `callback`, which then never runs; a callback that is not waiting logs a
  // warning.
  virtual void CancelInvokeAfter(const HostCallback& callback) = 0;
  // Starts `routine` on the host object; a null handle (and nothing runs) without one.
  virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
  // As above, run inside a wrapper; once the routine has finished, `callback` is called with
  // the returned handle. Stopping that handle stops both, and the callback never runs.
  virtual engine::RoutineHandle StartRoutine(engine::Routine routine, RoutineCompletion callback) = 0;
  // Stops a routine (a wrapper with the routine it runs: its completion never runs).
  virtual void StopRoutine(engine::RoutineHandle routine) = 0;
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
//
// Delayed calls are wait routines on the host: each frame adds the frame's length (scaled, or
// unscaled for the real-time form) divided by `time` to a fraction and the call runs once it
// reaches 1, so with a steady frame it runs on the ceil(time / frame)-th frame after the call.
// A time of 0 or less runs it on the next frame. Scheduling a callback that is already waiting
// starts a second wait and replaces the first in the table: both fire, and the first firing
// removes the entry, so a cancel after it warns and leaves the second wait running.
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

  void InvokeAfterRealtime(const HostCallback& callback, float time) override;
  void InvokeAfter(const HostCallback& callback, float time) override;
  void CancelInvokeAfter(const HostCallback& callback) override;
  engine::RoutineHandle StartRoutine(engine::Routine routine) override;
  engine::RoutineHandle StartRoutine(engine::Routine routine, RoutineCompletion callback) override;
  void StopRoutine(engine::RoutineHandle routine) override;

  // The waits and wrappers in flight (tests).
  [[nodiscard]] std::size_t PendingInvokeCount() const { return invokeAfterCallbackMap_.size(); }
  [[nodiscard]] std::size_t CallbackRoutineCount() const { return callbackRoutinesMap_.size(); }

  // The host component, or null before `Initialize` and once its object is destroyed.
  [[nodiscard]] HostComponent* Behaviour() const { return behaviour_.Get(); }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  // A routine started with a completion: the wrapper runs it nested, then completes.
  struct HostRoutineState {
    engine::RoutineHandle handle;  // the wrapper's
    RoutineCompletion completion;
    bool finished = false;
  };
  struct HandleOrder {
    bool operator()(engine::RoutineHandle a, engine::RoutineHandle b) const {
      return a.slot != b.slot ? a.slot < b.slot : a.serial < b.serial;
    }
  };

  void Schedule(const HostCallback& callback, float time, bool realtime);
  engine::Routine HostRoutine(engine::Routine routine, std::shared_ptr<HostRoutineState> state);
  static engine::Routine WaitRoutine(float time, bool realtime);

  std::shared_ptr<HostEvents> events_;
  engine::Ref<HostComponent> behaviour_;
  std::map<engine::RoutineHandle, std::shared_ptr<HostRoutineState>, HandleOrder> callbackRoutinesMap_;
  std::map<HostCallback, engine::RoutineHandle> invokeAfterCallbackMap_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace framework
