#pragma once

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "src/framework/json/json_fields.hpp"

namespace framework {

// Authoring metadata of a node kept in a spreadsheet.
struct GoogleSheetsCache {
  std::string url;
  std::vector<std::string> sheetsNames;
  std::vector<std::string> sheetsGuids;
  std::string preferredSheet;

  // The entry of `sheetsGuids` where `sheetsNames` holds `preferredSheet`, or empty text.
  [[nodiscard]] std::string PreferredSheetGuid() const {
    for (std::size_t i = 0; i < sheetsNames.size() && i < sheetsGuids.size(); ++i)
      if (sheetsNames[i] == preferredSheet) return sheetsGuids[i];
    return {};
  }

  static void DescribeFields(FieldList<GoogleSheetsCache>& fields) {
    fields.Add<&GoogleSheetsCache::url>("url");
    fields.Add<&GoogleSheetsCache::sheetsNames>("sheetsNames");
    fields.Add<&GoogleSheetsCache::sheetsGuids>("sheetsGuids");
    fields.Add<&GoogleSheetsCache::preferredSheet>("preferredSheet");
  }
};

// Base of typed configuration nodes: a plain object whose fields the JSON reader fills from
// the node's subtree of the configuration (its `Key`). Derived nodes list their own fields and
// then `fields.Base<ConfigNode>()`, so these base fields follow theirs.
class ConfigNode {
 public:
  virtual ~ConfigNode() = default;

  bool useThisConfig = true;
  bool isUpToDateWithConfig = true;
  std::string cachedValue;
  GoogleSheetsCache googleSheetsCache;

  // Raised after the node's content was refreshed from outside (a configuration update).
  engine::Event<> UpdatedExternally{"ConfigNode.UpdatedExternally"};

  // Announces an outside refresh: `OnContentExternallyUpdated`, then `UpdatedExternally`.
  virtual void NotifyUpdatedExternally() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
  }
  // The node's key path in the configuration.
  [[nodiscard]] virtual std::string Key() const = 0;
  [[nodiscard]] virtual bool SupportsCache() const { return true; }
  [[nodiscard]] virtual bool SupportsGoogleSheets() const { return false; }
  virtual void OnWillSerialize() {}
  virtual void OnDeserialization(const void* /*sender*/) {}
  [[nodiscard]] virtual bool IsValid() const { return true; }
  // Repairs outdated values; true when something changed.
  virtual bool Validate() { return false; }
  virtual void OnOwnerContainerUpdated() {}
  virtual void OnContentExternallyUpdated() {}
  [[nodiscard]] virtual bool WantsExternalUpdates() const { return true; }

  static void DescribeFields(FieldList<ConfigNode>& fields) {
    fields.Add<&ConfigNode::useThisConfig>("useThisConfig");
    fields.Add<&ConfigNode::isUpToDateWithConfig>("isUpToDateWithConfig");
    fields.Add<&ConfigNode::cachedValue>("cachedValue");
    fields.Add<&ConfigNode::googleSheetsCache>("googleSheetsCache");
  }

 protected:
  ConfigNode() = default;
  ConfigNode(const ConfigNode&) = delete;
  ConfigNode& operator=(const ConfigNode&) = delete;
};

// A node that can migrate an older field layout (the loader does not call it).
class IVersionedConfigNode {
 public:
  virtual ~IVersionedConfigNode() = default;
  virtual bool UpgradeVersion() = 0;
};

}  // namespace framework
