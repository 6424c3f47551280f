/*
 * Reads the "logger" node from the configuration, once for the service that exposes it and once
 * for the loader that feeds the logger.
 */
#include "src/framework/logging/logger_configurator_service.hpp"

#include "src/framework/config/config_tools.hpp"
#include "src/framework/json/invalid_json_format_exception.hpp"

namespace framework {

void LoggerConfiguratorService::InitializeService(std::function<void(bool)> callback) {
  try {
    node_ = ConfigTools::LoadConfig()->GetDeserializedPropertyTree<LoggerConfiguratorConfigNode>(LoggerConfiguratorConfigNode::kKey);
  } catch (const InvalidJsonFormatException&) {
    node_ = std::make_shared<LoggerConfiguratorConfigNode>();
  }
  callback(true);
}

void LoggerConfiguratorService::DeinitializeService(std::function<void()> callback) { callback(); }

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
  return node_ != nullptr && node_->releaseBuildFilterSettings.autogenerateCategories;
}

std::shared_ptr<ILoggerOutputConfig> LoggerConfiguratorOutputLoader::Load() {
  try {
    node_ = ConfigTools::LoadConfig()->GetDeserializedPropertyTree<LoggerConfiguratorConfigNode>(LoggerConfiguratorConfigNode::kKey);
  } catch (const InvalidJsonFormatException&) {
    // A broken configuration file: the built-in logger settings apply.
    node_ = std::make_shared<LoggerConfiguratorConfigNode>();
  }
  // Runs before the node is returned, because Logger reads the output type as soon as it adds it.
  node_->Validate();
  // The node is updated in place, so it is both new and old; Logger removes and re-adds it to pick
  // up the changes.
  updated_ = node_->UpdatedExternally.Subscribe([this] { changed_.Raise(node_, node_); });
  return node_;
}

}  // namespace framework
