/*
 * Describes two configuration nodes as plain data: how the facade starts and which remote value
 * holds patches. Member initialisers supply the built-in values, and each `DescribeFields` ties a
 * member to its name in the configuration. `ServicesConfig` is nested inside the facade node and
 * has no key of its own, whereas the nodes are looked up by `kKey`.
 */
#pragma once

#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"

namespace framework {

// The implementation type names of the facade services ("" means the default type).
struct ServicesConfig {
  std::string assetsServiceType;
  std::string advertsServiceType;
  std::string audioServiceType;
  std::string dataServiceType;
  std::string localizationServiceType;
  std::string loggerConfiguratorServiceType;
  std::string pluginsServiceType;
  std::string stateServiceType;
  std::string storeServiceType;
  std::string dateTimeServiceType;

  // The member pointer and the text are independent: renaming a member leaves the configuration
  // format alone, while changing the text stops existing configurations from matching. A new
  // member needs its own entry here to be described.
  static void DescribeFields(FieldList<ServicesConfig>& fields) {
    fields.Add<&ServicesConfig::assetsServiceType>("assetsServiceType");
    fields.Add<&ServicesConfig::advertsServiceType>("advertsServiceType");
    fields.Add<&ServicesConfig::audioServiceType>("audioServiceType");
    fields.Add<&ServicesConfig::dataServiceType>("dataServiceType");
    fields.Add<&ServicesConfig::localizationServiceType>("localizationServiceType");
    fields.Add<&ServicesConfig::loggerConfiguratorServiceType>("loggerConfiguratorServiceType");
    fields.Add<&ServicesConfig::pluginsServiceType>("pluginsServiceType");
    fields.Add<&ServicesConfig::stateServiceType>("stateServiceType");
    fields.Add<&ServicesConfig::storeServiceType>("storeServiceType");
    fields.Add<&ServicesConfig::dateTimeServiceType>("dateTimeServiceType");
  }
};

// The "servicesFacade" node: how the service facade starts.
class ServicesFacadeConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "servicesFacade";
  // Has to stay equal to `PluginsRemoteConfigHandler::kTypeName`; the text is spelled out in both
  // places, so the compiler won't notice a mismatch.
  static constexpr const char* kDefaultRemoteConfigHandler = "Orvantis.Data.Config.PluginsRemoteConfigHandler";

  bool initializeCoreAutomatically = true;
  std::string remoteConfigHandlerTypeName = kDefaultRemoteConfigHandler;
  bool waitForRemoteConfig = false;
  ServicesConfig servicesConfig;
  std::vector<std::string> ignoredInitializationFailureTypes;

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(FieldList<ServicesFacadeConfigNode>& fields) {
    fields.Add<&ServicesFacadeConfigNode::initializeCoreAutomatically>("initializeCoreAutomatically");
    fields.Add<&ServicesFacadeConfigNode::remoteConfigHandlerTypeName>("remoteConfigHandlerTypeName");
    fields.Add<&ServicesFacadeConfigNode::waitForRemoteConfig>("waitForRemoteConfig");
    fields.Add<&ServicesFacadeConfigNode::servicesConfig>("servicesConfig");
    fields.Add<&ServicesFacadeConfigNode::ignoredInitializationFailureTypes>("ignoredInitializationFailureTypes");
    // The base's fields are described separately, since the entries above cover this class's
    // members only.
    fields.Base<ConfigNode>();
  }
};

// The "PluginsRemoteHandlerConfig" node: the remote value that carries configuration patches.
class PluginsRemoteHandlerConfig : public ConfigNode {
 public:
  // Static, so that a caller such as `PluginsRemoteConfigHandler::Initialize` can ask for the node
  // before it has an instance; `Key` returns the same text.
  static constexpr const char* kKey = "PluginsRemoteHandlerConfig";
  // An empty value switches the handler off: it then doesn't subscribe to the facade's start-up
  // event.
  std::string coreDiffKey = "CORE_CONFIG_DIFF";

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(FieldList<PluginsRemoteHandlerConfig>& fields) {
    fields.Add<&PluginsRemoteHandlerConfig::coreDiffKey>("coreDiffKey");
    fields.Base<ConfigNode>();
  }
};

}  // namespace framework
