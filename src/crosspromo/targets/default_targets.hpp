#pragma once

#include <memory>
#include <string>

#include "src/crosspromo/ad_interfaces.hpp"
#include "src/framework/io/http_client.hpp"

namespace crosspromo {

// Impression target of priority 0: calls the ad's own impression URL, up to three times back
// to back, and handles the impression on a 2xx answer. While analytics consent is denied it
// sends nothing and leaves the impression to the next target.
class DefaultImpressionTarget final : public IImpressionTarget {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.DefaultImpressionTarget";
  static constexpr int kAttempts = 3;

  [[nodiscard]] int Priority() const override { return 0; }
  void Initialize() override {}
  void Deinitialize() override {}
  framework::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) override;

 private:
  framework::HttpClient client_;
};

// Click target of priority 80: asks the click URL without following redirects, takes a 302's
// `Location` as the destination and opens it; a destination on the Play web store opens the
// store app's page ("market://details?<query>").
class RedirectAndOpenStoreClickTarget final : public IClickTarget {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.RedirectAndOpenStoreClickTarget";
  static constexpr const char* kPlayStoreHost = "play.google.com";

  [[nodiscard]] int Priority() const override { return 80; }
  void Initialize() override { client_ = std::make_unique<framework::HttpClient>(false); }
  void Deinitialize() override {}
  framework::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo adInfo) override;

 private:
  std::unique_ptr<framework::HttpClient> client_;
};

// Click target of priority -1000: opens the click URL unchanged.
class DefaultClickTarget final : public IClickTarget {
 public:
  static constexpr const char* kTypeName = "Orvantis.CrossPromo.DefaultClickTarget";

  [[nodiscard]] int Priority() const override { return -1000; }
  void Initialize() override {}
  void Deinitialize() override {}
  framework::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo adInfo) override;
};

// Hands `url` to the platform's URL opener when its scheme is https, http or market; any other
// address is logged and refused (false).
bool OpenPromotedUrl(const std::string& url);

}  // namespace crosspromo
