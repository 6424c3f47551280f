#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event.hpp"
#include "src/framework/assets/assets_service_interface.hpp"
#include "src/framework/core/core_service.hpp"

namespace engine {
class EventSystem;
}

namespace framework {

// The service contracts the facade offers as typed properties. Each is found through its
// configuration key (see the registration in the type registry); the ones without a built
// implementation only take part in presence checks (their property stays empty).
class IDataService : public virtual ICoreService {};
// The plug-ins' system interface: touch blocking asked for by native code.
class IPluginsSystemInterface {
 public:
  virtual ~IPluginsSystemInterface() = default;
  virtual engine::Event<>& DisableAllTouches() = 0;
  virtual engine::Event<>& EnableAllTouches() = 0;
};
class IPluginsService : public virtual ICoreService {
 public:
  virtual IPluginsSystemInterface& SystemInterface() = 0;
};
// A reference-counted busy period that any number of callers enter and exit (callbacks get
// true on success).
// An omitted transition flag is true; an omitted callback is none.
class IActivityService : public virtual ICoreService {
 public:
  [[nodiscard]] virtual bool IsEntered() const = 0;
  virtual void Enter(bool withTransition, std::function<void(bool)> callback) = 0;
  void Enter(bool withTransition = true) { Enter(withTransition, std::function<void(bool)>{}); }
  // A template, so that a lambda picks this form over the flag's.
  template <typename F>
    requires std::is_invocable_v<F&, bool>
  void Enter(F&& callback) {
    Enter(true, std::function<void(bool)>(std::forward<F>(callback)));
  }
  virtual void Exit(bool withTransition, std::function<void(bool)> callback) = 0;
  void Exit(bool withTransition = true) { Exit(withTransition, std::function<void(bool)>{}); }
  template <typename F>
    requires std::is_invocable_v<F&, bool>
  void Exit(F&& callback) {
    Exit(true, std::function<void(bool)>(std::forward<F>(callback)));
  }
};
class IStoreService : public virtual ICoreService {};
// A state of the state service's machine.
class IState {
 public:
  virtual ~IState() = default;
  [[nodiscard]] virtual std::string Identifier() const = 0;
  // Raised with the state when it stops being active.
  virtual engine::Event<std::shared_ptr<IState>>& Exited() = 0;
};
// A state machine of application states (what the activity service needs of it).
class IStateService : public virtual ICoreService {
 public:
  [[nodiscard]] virtual bool IsShuttingDown() const = 0;
  [[nodiscard]] virtual bool IsStarted() const = 0;
  [[nodiscard]] virtual bool IsSwitchingStates() const = 0;
  virtual engine::Event<>& StartSucceeded() = 0;
  // (previous, current); either may be null.
  virtual engine::Event<std::shared_ptr<IState>, std::shared_ptr<IState>>& ActiveStateChanged() = 0;
  virtual void EnterState(const std::string& identifier) = 0;
  virtual void ExitState(const std::shared_ptr<IState>& state) = 0;
};
// The window a UI service shows while an activity is entered.
class IActivityWindow {
 public:
  virtual ~IActivityWindow() = default;
  [[nodiscard]] virtual bool IsVisible() const = 0;
  virtual void Show(bool withTransition, std::function<void()> success, std::function<void()> failure) = 0;
  virtual void Hide(bool withTransition, std::function<void()> success, std::function<void()> failure) = 0;
};

class IUIService : public virtual ICoreService {
 public:
  // Handles a back request (the platform's back button).
  virtual void RequestBack() = 0;
  // The activity window, or null.
  virtual IActivityWindow* ActivityWindow() = 0;
};
class ILocalizationService : public virtual ICoreService {};
// Creates the UI event dispatcher every scene's UI shares.
class IInputService : public virtual ICoreService {
 public:
  // The dispatcher created at initialisation; null when none was (or once it is destroyed).
  [[nodiscard]] virtual engine::EventSystem* EventSystem() const = 0;
};
class IAudioService : public virtual ICoreService {};
class IAdvertsService : public virtual ICoreService {};

// The source of remote configuration patches.
class IRemoteConfigHandler {
 public:
  virtual ~IRemoteConfigHandler() = default;
  // `callback` may be empty.
  virtual void Initialize(std::function<void()> callback) = 0;
  virtual void Deinitialize(std::function<void()> callback) = 0;
};

}  // namespace framework
