/*
 * Holds a URL to the fetch policy by parsing it and testing scheme and host.
 */
#include "src/framework/io/remote_url_policy.hpp"

#include <algorithm>
#include <string>

#include "src/framework/io/uri.hpp"

namespace framework {

bool IsAllowedRemoteUrl(std::string_view url) {
  // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would turn negative and
  // count as control characters.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) return false;
  const auto uri = Uri::Parse(url);
  if (!uri || uri->host.empty()) return false;
  if (uri->scheme == "https") return true;
  return uri->scheme == "http" && uri->IsLoopback();
}

std::string RefusedRedirectMessage(std::string_view url) {
  return "Refusing to follow the redirect to " + std::string(url) +
         ": only https addresses (or http on this machine) are allowed.";
}

}  // namespace framework
