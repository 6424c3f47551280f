/*
 * Supplies the logger's settings from the configuration tree and merges its three sources of
 * category rules into one list, built on first use and dropped when the content changes from
 * outside.
 */
#include "src/framework/logging/logger_configurator_config_node.hpp"

namespace framework {

LoggerConfiguratorConfigNode::LoggerConfiguratorConfigNode() {
  releaseBuildFilterSettings.typeFilter = static_cast<Severity>(6);  // warnings and errors
  predefinedCategories.name = "Predefined Categories";
  predefinedCategories.disableNameChanges = true;
  predefinedCategories.disableCategoriesChanges = true;
}

bool LoggerConfiguratorConfigNode::Validate() {
  bool changed = false;
  for (BuildFilterSettings* settings : {&releaseBuildFilterSettings, &devBuildFilterSettings, &editorFilterSettings}) {
    // The full name does not match, so a second call changes nothing and returns false.
    if (settings->outputType == "FilteredLogger.EngineOutput") {
      settings->outputType = EngineOutput::kTypeName;
      changed = true;
    }
  }
  return changed;
}

void LoggerConfiguratorConfigNode::OnContentExternallyUpdated() {
  std::lock_guard lock(categoriesMutex_);
  categoriesCached_ = false;
}

const std::vector<CategoryConfig>* LoggerConfiguratorConfigNode::Categories() const {
  std::lock_guard lock(categoriesMutex_);
  if (!categoriesCached_) {
    // Order matters: Logger keeps the first of equal names, so a predefined rule wins over a
    // custom or grouped one.
    categories_ = predefinedCategories.categories;
    categories_.insert(categories_.end(), customCategories.begin(), customCategories.end());
    for (const CategoryGroup& group : groupedCategories)
      categories_.insert(categories_.end(), group.categories.begin(), group.categories.end());
    categoriesCached_ = true;
  }
  return &categories_;
}

}  // namespace framework
