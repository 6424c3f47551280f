#pragma once

#include <functional>

#include "engine/core/event.hpp"
#include "src/framework/core/facade_services.hpp"

namespace framework {

// The remote patch source: once the facade has started and a plug-ins service is installed,
// it would read the remote value named by "PluginsRemoteHandlerConfig"'s `coreDiffKey` and
// apply it as a configuration patch. No plug-ins service is built, so it never applies one.
class PluginsRemoteConfigHandler final : public IRemoteConfigHandler {
 public:
  static constexpr const char* kTypeName = "Orvantis.Data.Config.PluginsRemoteConfigHandler";

  void Initialize(std::function<void()> callback) override;
  void Deinitialize(std::function<void()> callback) override;

 private:
  void OnCoreInitialized();

  engine::Subscription coreInitialized_;
};

}  // namespace framework
