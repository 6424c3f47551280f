#include "src/framework/core/plugins_remote_config_handler.hpp"

#include "src/framework/core/core.hpp"
#include "src/framework/core/services_facade_config_node.hpp"

namespace framework {

void PluginsRemoteConfigHandler::Initialize(std::function<void()> callback) {
  if (auto config = Core::Config()) {
    auto node = config->GetDeserializedPropertyTree<PluginsRemoteHandlerConfig>(PluginsRemoteHandlerConfig::kKey);
    if (!node->coreDiffKey.empty()) {
      coreInitialized_ = Core::InitializationSucceeded().Subscribe([this] { OnCoreInitialized(); });
    }
  }
  if (callback) callback();
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> callback) {
  coreInitialized_.Reset();
  if (callback) callback();
}

void PluginsRemoteConfigHandler::OnCoreInitialized() {
  coreInitialized_.Reset();
  // The patch text would come from the plug-ins service's remote configuration; without one
  // there is nothing to apply.
  if (Core::Plugins() == nullptr) return;
}

}  // namespace framework
