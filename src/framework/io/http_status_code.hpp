#pragma once

#include <string>

namespace framework {

// The name of an HTTP status in the platform's status enumeration ("InternalServerError" for
// 500), or the number as text when the status has no name (a missing response is 0).
std::string HttpStatusCodeName(int status);

}  // namespace framework
