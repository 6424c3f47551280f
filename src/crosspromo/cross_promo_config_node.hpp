/*
 * Holds the default settings of cross-promotion and lists their fields by name for the config
 * framework. One `CrossPromoConfigNode` contains a configuration object for each ad unit, and
 * their classes share a base. A field is listed only if its class's `DescribeFields` adds it, and
 * a derived class takes in the inherited fields with `Base`.
 */
#pragma once

#include <string>

#include "src/crosspromo/ad_unit.hpp"
#include "src/framework/config/config_node.hpp"

namespace crosspromo {

// The settings every ad unit shares.
class AdUnitConfiguration {
 public:
  virtual ~AdUnitConfiguration() = default;

  std::string defaultPlacementIdentifier = "default";
  // Prefetch passes made per placement queue when a queue arrives.
  int adsDownloadedInAdvance = 1;

  // The string is the field's name in the list and is independent of the member's name, so
  // renaming the member need not change it.
  static void DescribeFields(framework::FieldList<AdUnitConfiguration>& fields) {
    fields.Add<&AdUnitConfiguration::defaultPlacementIdentifier>("defaultPlacementIdentifier");
    fields.Add<&AdUnitConfiguration::adsDownloadedInAdvance>("adsDownloadedInAdvance");
  }
};

class BannerAdUnitConfiguration : public AdUnitConfiguration {
 public:
  // This static function hides the base's one, so without `Base` the shared fields would be
  // missing from the list.
  static void DescribeFields(framework::FieldList<BannerAdUnitConfiguration>& fields) { fields.Base<AdUnitConfiguration>(); }
};

class InterstitialConfiguration : public AdUnitConfiguration {
 public:
  static void DescribeFields(framework::FieldList<InterstitialConfiguration>& fields) { fields.Base<AdUnitConfiguration>(); }
};

class RewardedConfiguration : public AdUnitConfiguration {
 public:
  static void DescribeFields(framework::FieldList<RewardedConfiguration>& fields) { fields.Base<AdUnitConfiguration>(); }
};

class EmbeddedSquareAdUnitConfiguration : public AdUnitConfiguration {
 public:
  // The base initialiser has already set 1 when this body runs, so an embedded square asks for two
  // prefetch passes unless the value is changed later.
  EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

  EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;

  static void DescribeFields(framework::FieldList<EmbeddedSquareAdUnitConfiguration>& fields) {
    fields.Add<&EmbeddedSquareAdUnitConfiguration::behaviourOnClick>("behaviourOnClick");
    fields.Base<AdUnitConfiguration>();
  }
};

// The "CrossPromo" node: the waterfall source to create, the unit settings and the download
// limit.
class CrossPromoConfigNode : public framework::ConfigNode {
 public:
  static constexpr const char* kKey = "CrossPromo";

  std::string waterfallsSource;
  // Held by value, so each unit keeps its own copy of the shared settings: by default two passes
  // here, one for the others.
  EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration;
  BannerAdUnitConfiguration bannerConfiguration;
  InterstitialConfiguration interstitialConfiguration;
  RewardedConfiguration rewardedConfiguration;
  // Read by nothing on this platform.
  std::string iosSchemaTranslationUrl = "https://content.example.com/crosspromo/ios-schema-translation.json";
  // Equals the download manager's own initial limit of 3.
  int maximumConcurrentDownloads = 3;

  [[nodiscard]] std::string Key() const override { return kKey; }

  static void DescribeFields(framework::FieldList<CrossPromoConfigNode>& fields) {
    fields.Add<&CrossPromoConfigNode::waterfallsSource>("waterfallsSource");
    fields.Add<&CrossPromoConfigNode::embeddedSquareConfiguration>("embeddedSquareConfiguration");
    fields.Add<&CrossPromoConfigNode::bannerConfiguration>("bannerConfiguration");
    fields.Add<&CrossPromoConfigNode::interstitialConfiguration>("interstitialConfiguration");
    fields.Add<&CrossPromoConfigNode::rewardedConfiguration>("rewardedConfiguration");
    fields.Add<&CrossPromoConfigNode::iosSchemaTranslationUrl>("iosSchemaTranslationUrl");
    fields.Add<&CrossPromoConfigNode::maximumConcurrentDownloads>("maximumConcurrentDownloads");
    fields.Base<framework::ConfigNode>();
  }
};

}  // namespace crosspromo
