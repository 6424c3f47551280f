#pragma once

#include <functional>

#include "src/framework/core/core_service.hpp"

namespace framework {

// The service contracts the facade offers as typed properties. Each is found through its
// configuration key (see the registration in the type registry); the ones without a built
// implementation only take part in presence checks (their property stays empty).
class IDataService : public virtual ICoreService {};
class IPluginsService : public virtual ICoreService {};
class IActivityService : public virtual ICoreService {};
class IStoreService : public virtual ICoreService {};
class IStateService : public virtual ICoreService {};
class IUIService : public virtual ICoreService {
 public:
  // Handles a back request (the platform's back button).
  virtual void RequestBack() = 0;
};
class ILocalizationService : public virtual ICoreService {};
class IInputService : public virtual ICoreService {};
class IAudioService : public virtual ICoreService {};
class IAssetsService : public virtual ICoreService {};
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
