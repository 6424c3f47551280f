#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/framework/config/config_node.hpp"

namespace framework {

class AssetRequest;

// A server of configured resources.
struct AssetsServerConfig {
  std::string url;

  static void DescribeFields(FieldList<AssetsServerConfig>& fields) { fields.Add<&AssetsServerConfig::url>("url"); }
};

// One downloadable form of a configured resource.
struct AssetsResourceVariant {
  std::string identifier;
  std::string resourceName;  // the bundle's name, for finding one already loaded
  std::uint32_t requiredVersion = 1;
  std::string serverRelativePath;
  AssetsServerConfig customServerConfig;  // used instead of the node's server when its url is set
  std::string streamingAssetsPath;
  std::uint32_t versionInStreamingAssets = 1;
  // The request downloading this variant now (run time only).
  std::shared_ptr<AssetRequest> DownloadRequest;

  static void DescribeFields(FieldList<AssetsResourceVariant>& fields) {
    fields.Add<&AssetsResourceVariant::identifier>("identifier");
    fields.Add<&AssetsResourceVariant::resourceName>("resourceName");
    fields.Add<&AssetsResourceVariant::requiredVersion>("requiredVersion");
    fields.Add<&AssetsResourceVariant::serverRelativePath>("serverRelativePath");
    fields.Add<&AssetsResourceVariant::customServerConfig>("customServerConfig");
    fields.Add<&AssetsResourceVariant::streamingAssetsPath>("streamingAssetsPath");
    fields.Add<&AssetsResourceVariant::versionInStreamingAssets>("versionInStreamingAssets");
  }
};

// A configured resource; it has variants when the list is not empty.
struct AssetsResource {
  std::string identifier;
  AssetsResourceVariant defaultVariant;
  std::vector<AssetsResourceVariant> variants;

  static void DescribeFields(FieldList<AssetsResource>& fields) {
    fields.Add<&AssetsResource::identifier>("identifier");
    fields.Add<&AssetsResource::defaultVariant>("defaultVariant");
    fields.Add<&AssetsResource::variants>("variants");
  }
};

// The "CoreAssets" node.
class AssetsConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "CoreAssets";

  int timeout = 60000;                   // handed to every file download, in milliseconds
  int temporaryResourcesRetention = 7;  // days a temporary file may stay unaccessed
  AssetsServerConfig serverConfig;
  std::vector<AssetsResource> resources;

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(FieldList<AssetsConfigNode>& fields) {
    fields.Add<&AssetsConfigNode::timeout>("timeout");
    fields.Add<&AssetsConfigNode::temporaryResourcesRetention>("temporaryResourcesRetention");
    fields.Add<&AssetsConfigNode::serverConfig>("serverConfig");
    fields.Add<&AssetsConfigNode::resources>("resources");
    fields.Base<ConfigNode>();
  }
};

class AssetsConfig final : public AssetsConfigNode {
 public:
  static void DescribeFields(FieldList<AssetsConfig>& fields) { fields.Base<AssetsConfigNode>(); }
};

}  // namespace framework
