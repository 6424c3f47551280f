/*
 * Carries out impressions and clicks for the service's target chains, where true ends the chain
 * and false passes the event to the next target. The impression target sends its request itself,
 * while both click targets end in OpenPromotedUrl. A redirect lookup that fails gives false, so
 * DefaultClickTarget can still open the original click address.
 */
#include "src/crosspromo/targets/default_targets.hpp"

#include "engine/core/engine.hpp"
#include "platform/url/url_opener.hpp"
#include "src/framework/consent/consent_service.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/io/remote_url_policy.hpp"
#include "src/framework/io/uri.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo {

using framework::Log;

namespace {
constexpr const char* kAddressPolicy = "only https addresses (or http on this machine) are allowed.";
}  // namespace

bool OpenPromotedUrl(const std::string& url) {
  const auto uri = framework::Uri::Parse(url);
  const bool allowed = uri && (uri->scheme == "https" || uri->scheme == "http" || uri->scheme == "market");
  if (!allowed) {
    Log::WarningFormat("[cp] Refusing to open {0}: only https, http and market addresses are opened.", url);
    return false;
  }
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  // Without an engine there is no opener to call; false tells the click chain that nothing was
  // opened.
  if (engine == nullptr) return false;
  platform::UrlOpener::Of(*engine).Open(url);
  // True means the address was handed to the opener, not that a page is known to have appeared.
  return true;
}

framework::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, DisplayedAdInfo adInfo) {
  if (adInfo.impressionTrackingUrl.empty()) co_return false;
  if (!framework::IsAllowedRemoteUrl(adInfo.impressionTrackingUrl)) {
    Log::WarningFormat("[cp] Refusing to send the impression to {0}: {1}", adInfo.impressionTrackingUrl, kAddressPolicy);
    co_return false;
  }
  // Only an explicit Denied stops the request; with no consent service, or any other status, it is
  // sent.
  if (auto* consent = framework::Core::GetService<framework::IConsentService>()) {
    if (consent->GetConsentStatus(framework::ConsentType::Analytics) == framework::ConsentStatus::Denied) co_return false;
  }
  // A 500, then a failed request, then a 200 makes three requests, two warnings and a result of
  // true. Three failures give three warnings and false.
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    try {
      const framework::HttpResponse response = co_await client_.GetAsync(adInfo.impressionTrackingUrl);
      if (response.IsSuccessStatusCode()) co_return true;
    } catch (const framework::HttpRequestException&) {
      // a failed request is silent; the attempt counts
    } catch (const std::exception& error) {
      Log::WarningFormat("[cp] Unexpected exception when sending impression.\n{0}", error.what());
    }
    Log::WarningFormat("[cp] Can't execute impression request on attempt {0} of 3.", attempt);
  }
  co_return false;
}

framework::Task<bool> RedirectAndOpenStoreClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo adInfo) {
  try {
    if (adInfo.clickTrackingUrl.empty() || !framework::Uri::Parse(adInfo.clickTrackingUrl)) co_return false;
    if (!framework::IsAllowedRemoteUrl(adInfo.clickTrackingUrl)) {
      Log::WarningFormat("[cp] Refusing to send the click to {0}: {1}", adInfo.clickTrackingUrl, kAddressPolicy);
      co_return false;
    }
    // Initialize builds the same client; this covers a click that reaches the target without it.
    // The false keeps redirects from being followed, otherwise the 302 checked below would not be
    // seen.
    if (!client_) client_ = std::make_unique<framework::HttpClient>(false);
    const framework::HttpResponse response = co_await client_->GetAsync(adInfo.clickTrackingUrl);
    // Only a 302 replaces the destination. After any other status, such as 200 or 404, the click
    // address itself is used.
    std::string destination = adInfo.clickTrackingUrl;
    if (response.StatusCode == 302) destination = response.GetHeader("Location");
    const auto target = framework::Uri::Parse(destination);
    if (!target) co_return false;  // a `Location` that is not an absolute address
    if (target->host.find(kPlayStoreHost) != std::string::npos) {
      co_return OpenPromotedUrl(target->query.empty() ? std::string("market://details") : "market://details?" + target->query);
    }
    co_return OpenPromotedUrl(destination);
  } catch (const std::exception&) {
    // Any error, a failed request included, becomes a quiet false so that the next target gets the
    // click.
    co_return false;
  }
}

// Makes no request of its own, so redirects are left to whatever opens the address.
framework::Task<bool> DefaultClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo adInfo) {
  if (adInfo.clickTrackingUrl.empty()) co_return false;
  co_return OpenPromotedUrl(adInfo.clickTrackingUrl);
}

}  // namespace crosspromo
