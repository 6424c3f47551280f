#pragma once

#include <string_view>

namespace crosspromo {

// Whether cross-promotion may fetch from `url`: an absolute https address, or http to this
// machine (the stand-in server and development hosts). Anything else, other schemes, malformed
// or relative addresses and addresses holding control characters, is refused.
[[nodiscard]] bool IsAllowedRemoteUrl(std::string_view url);

}  // namespace crosspromo
