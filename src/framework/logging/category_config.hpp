#pragma once

#include <string>
#include <vector>

#include "src/framework/json/json_fields.hpp"
#include "src/framework/logging/severity.hpp"

namespace framework {

// One category rule of a logger output: messages of `category` (a dotted name such as a
// namespace, a type or a method path) are shown when their severity is in `logTypeFilter`
// and their priority is at least `minimumPriority`.
struct CategoryConfig {
  std::string category;
  Severity logTypeFilter = kAllSeverityBits;
  unsigned minimumPriority = 0;
  bool readOnlyCategory = false;  // authoring only

  // A mask with 1 for info, 2 for warning, 4 for error.
  static Severity EvaluateSeverityFilter(bool info, bool warning, bool error) {
    return static_cast<Severity>((info ? 1 : 0) | (warning ? 2 : 0) | (error ? 4 : 0));
  }

  static void DescribeFields(FieldList<CategoryConfig>& fields) {
    fields.Add<&CategoryConfig::category>("category");
    fields.Add<&CategoryConfig::logTypeFilter>("logTypeFilter");
    fields.Add<&CategoryConfig::minimumPriority>("minimumPriority");
    fields.Add<&CategoryConfig::readOnlyCategory>("readOnlyCategory");
  }
};

// A named list of category rules (the editing flags are authoring only).
struct CategoryGroup {
  bool disableNameChanges = false;
  bool disableCategoriesChanges = false;
  std::string name;
  std::vector<CategoryConfig> categories;

  static void DescribeFields(FieldList<CategoryGroup>& fields) {
    fields.Add<&CategoryGroup::disableNameChanges>("disableNameChanges");
    fields.Add<&CategoryGroup::disableCategoriesChanges>("disableCategoriesChanges");
    fields.Add<&CategoryGroup::name>("name");
    fields.Add<&CategoryGroup::categories>("categories");
  }
};

}  // namespace framework
