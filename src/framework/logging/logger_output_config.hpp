#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/logging/category_config.hpp"
#include "src/framework/logging/logger_output.hpp"

namespace framework {

// The settings of one logger output: its severity mask, its category rules (may be none),
// the output class (a registered type name) and whether it replaces the built-in output.
class ILoggerOutputConfig {
 public:
  virtual ~ILoggerOutputConfig() = default;
  // Null when the configuration has no category rules.
  [[nodiscard]] virtual const std::vector<CategoryConfig>* Categories() const = 0;
  [[nodiscard]] virtual Severity TypeFilter() const = 0;
  [[nodiscard]] virtual std::string OutputProviderType() const = 0;
  [[nodiscard]] virtual bool DisableBuiltInOutput() const = 0;
  // Name used in the duplicate-category warning.
  [[nodiscard]] virtual std::string ConfigTypeName() const { return "ILoggerOutputConfig"; }
};

// The built-in configuration: no categories, every severity, the engine console, and it does
// not replace itself.
class DefaultOutputConfig final : public ILoggerOutputConfig {
 public:
  [[nodiscard]] const std::vector<CategoryConfig>* Categories() const override { return nullptr; }
  [[nodiscard]] Severity TypeFilter() const override { return kAllSeverityBits; }
  [[nodiscard]] std::string OutputProviderType() const override { return EngineOutput::kTypeName; }
  [[nodiscard]] bool DisableBuiltInOutput() const override { return false; }
  [[nodiscard]] std::string ConfigTypeName() const override { return "DefaultOutputConfig"; }
};

// Supplies a logger output configuration and announces replacements of it.
class ILoggerOutputConfigLoader {
 public:
  virtual ~ILoggerOutputConfigLoader() = default;
  // Raised with (new configuration, old configuration).
  virtual engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>& LoggerOutputConfigChangedFrom() = 0;
  [[nodiscard]] virtual bool AutogenerateCategories() const = 0;
  // The configuration, or null when there is none.
  virtual std::shared_ptr<ILoggerOutputConfig> Load() = 0;
};

}  // namespace framework
