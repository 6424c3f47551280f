/*
 * Reads the status and redirect target from a finished libcurl transfer and tells the caller to
 * stop, follow or fail, testing the hop limit before the address policy.
 */
#include "src/framework/io/redirect_hop.hpp"

#include "src/framework/io/remote_url_policy.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/util/format.hpp"

namespace framework {

RedirectHop NextRedirectHop(CURL* easy, int hop, int maxRedirects) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  const char* location = nullptr;
  if (status < 300 || status > 399) return {};
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr) return {};
  // Hops count from 0: with a limit of 5, hops 0 to 4 may follow and hop 5 is refused.
  if (hop == maxRedirects) return {RedirectHop::Kind::Refused, {}, Format("Maximum ({0}) redirects followed", maxRedirects)};
  if (!IsAllowedRemoteUrl(location)) {
    std::string refused = RefusedRedirectMessage(location);
    Log::Error(refused);
    return {RedirectHop::Kind::Refused, {}, std::move(refused)};
  }
  return {RedirectHop::Kind::Follow, location, {}};
}

}  // namespace framework
