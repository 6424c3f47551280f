#pragma once

#include <string>
#include <string_view>

namespace framework {

// Whether the system may fetch from `url`: an absolute https address, or http to this machine
// (the stand-in server and development hosts). Anything else, other schemes, malformed or
// relative addresses and addresses holding control characters, is refused. The HTTP clients
// hold every redirect to it; callers check the first address.
[[nodiscard]] bool IsAllowedRemoteUrl(std::string_view url);

// The refusal's text for a redirect to `url`.
[[nodiscard]] std::string RefusedRedirectMessage(std::string_view url);

}  // namespace framework
