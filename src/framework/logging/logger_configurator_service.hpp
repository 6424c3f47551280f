#pragma once

#include <memory>

#include "src/framework/core/core_service.hpp"
#include "src/framework/logging/logger_configurator_config_node.hpp"
#include "src/framework/logging/logger_output_config.hpp"

namespace framework {

// The facade service of the logger settings.
class ILoggerConfiguratorService : public virtual ICoreService {
 public:
  [[nodiscard]] virtual std::shared_ptr<LoggerConfiguratorConfigNode> LoggerOutputConfig() const = 0;
};

// Keeps the "logger" node; the logger itself reads it when it is created, so the service only
// completes at once. The facade initialises it first, so the logger settings govern every
// later service's messages.
class LoggerConfiguratorService final : public AsyncCoreService, public ILoggerConfiguratorService {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLoggerConfigurator.LoggerConfiguratorService";

  [[nodiscard]] std::shared_ptr<LoggerConfiguratorConfigNode> LoggerOutputConfig() const override { return node_; }

 protected:
  void InitializeService(std::function<void(bool)> callback) override;
  void DeinitializeService(std::function<void()> callback) override;

 private:
  std::shared_ptr<LoggerConfiguratorConfigNode> node_;
};

// Loads the "logger" node for the logger and announces it again whenever the node is updated
// from outside.
class LoggerConfiguratorOutputLoader final : public ILoggerOutputConfigLoader {
 public:
  static constexpr const char* kTypeName = "Orvantis.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader";

  engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>& LoggerOutputConfigChangedFrom() override {
    return changed_;
  }
  [[nodiscard]] bool AutogenerateCategories() const override;
  std::shared_ptr<ILoggerOutputConfig> Load() override;

 private:
  std::shared_ptr<LoggerConfiguratorConfigNode> node_;
  engine::Subscription updated_;
  engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>> changed_{
      "LoggerConfiguratorOutputLoader.LoggerOutputConfigChangedFrom"};
};

}  // namespace framework
