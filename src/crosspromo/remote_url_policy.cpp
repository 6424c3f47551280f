/*
 * Decides whether an address may be fetched, looking for control characters in the raw text before
 * it is parsed.
 */
#include "src/crosspromo/remote_url_policy.hpp"

#include <algorithm>

#include "src/framework/io/uri.hpp"

namespace crosspromo {

bool IsAllowedRemoteUrl(std::string_view url) {
  // The cast matters where char is signed: the byte 0xC3 would otherwise be -61, count as below
  // 0x20 and be refused.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) return false;
  const auto uri = framework::Uri::Parse(url);
  if (!uri || uri->host.empty()) return false;
  if (uri->scheme == "https") return true;
  return uri->scheme == "http" && uri->IsLoopback();
}

}  // namespace crosspromo
