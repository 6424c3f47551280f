#pragma once

#include <curl/curl.h>

#include <string>

namespace framework {

// What a client does after one hop of a transfer whose redirects it follows itself.
struct RedirectHop {
  enum class Kind {
    None,     // not a redirect answer with a location: the transfer ends here
    Follow,   // ask `url` next
    Refused,  // stop with `error`: too many hops, or a location outside the address policy
  };
  Kind kind = Kind::None;
  std::string url;
  std::string error;
};

// The next hop after `easy`'s answer, the `hop`-th (from 0) of at most `maxRedirects`. A location
// refused by the address policy is logged at error level.
[[nodiscard]] RedirectHop NextRedirectHop(CURL* easy, int hop, int maxRedirects);

}  // namespace framework
