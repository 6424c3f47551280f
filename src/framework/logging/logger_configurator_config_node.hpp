#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"
#include "src/framework/logging/category_config.hpp"
#include "src/framework/logging/logger_output_config.hpp"

namespace framework {

// The output, severity mask and category flag of one kind of build.
struct BuildFilterSettings {
  std::string outputType = EngineOutput::kTypeName;
  Severity typeFilter = kAllSeverityBits;
  bool autogenerateCategories = true;

  static void DescribeFields(FieldList<BuildFilterSettings>& fields) {
    fields.Add<&BuildFilterSettings::outputType>("outputType");
    fields.Add<&BuildFilterSettings::typeFilter>("typeFilter");
    fields.Add<&BuildFilterSettings::autogenerateCategories>("autogenerateCategories");
  }
};

// The "logger" node: the logger's output configuration. This system always runs with the
// release settings (warnings and errors by default); its category rules are the predefined
// group's, then the custom ones, then each group's in order. It replaces the built-in output.
class LoggerConfiguratorConfigNode : public ConfigNode, public ILoggerOutputConfig {
 public:
  static constexpr const char* kKey = "logger";

  LoggerConfiguratorConfigNode();

  BuildFilterSettings releaseBuildFilterSettings;
  BuildFilterSettings devBuildFilterSettings;
  BuildFilterSettings editorFilterSettings;
  CategoryGroup predefinedCategories;
  std::vector<CategoryConfig> customCategories;
  std::vector<CategoryGroup> groupedCategories;

  [[nodiscard]] std::string Key() const override { return kKey; }
  // Rewrites an output type naming the engine output without its namespace root to the full
  // name, in all three settings; true when something changed.
  bool Validate() override;
  void OnContentExternallyUpdated() override;

  [[nodiscard]] const std::vector<CategoryConfig>* Categories() const override;
  [[nodiscard]] Severity TypeFilter() const override { return releaseBuildFilterSettings.typeFilter; }
  [[nodiscard]] std::string OutputProviderType() const override { return releaseBuildFilterSettings.outputType; }
  [[nodiscard]] bool DisableBuiltInOutput() const override { return true; }
  [[nodiscard]] std::string ConfigTypeName() const override { return "Orvantis.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode"; }

  static void DescribeFields(FieldList<LoggerConfiguratorConfigNode>& fields) {
    fields.Add<&LoggerConfiguratorConfigNode::releaseBuildFilterSettings>("releaseBuildFilterSettings");
    fields.Add<&LoggerConfiguratorConfigNode::devBuildFilterSettings>("devBuildFilterSettings");
    fields.Add<&LoggerConfiguratorConfigNode::editorFilterSettings>("editorFilterSettings");
    fields.Add<&LoggerConfiguratorConfigNode::predefinedCategories>("predefinedCategories");
    fields.Add<&LoggerConfiguratorConfigNode::customCategories>("customCategories");
    fields.Add<&LoggerConfiguratorConfigNode::groupedCategories>("groupedCategories");
    fields.Base<ConfigNode>();
  }

 private:
  mutable std::mutex categoriesMutex_;
  mutable std::vector<CategoryConfig> categories_;
  mutable bool categoriesCached_ = false;
};

}  // namespace framework
