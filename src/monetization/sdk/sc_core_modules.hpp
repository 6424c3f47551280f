#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The SDK's version text.
inline constexpr const char* SCSDKVersion = "1.31.0 - VIZED";

// The framework's and the SDK's modules with their versions ("a.b.c.d/channel"), then the
// build's "Bundle Version", "Product Name" and "Application Identifier", in this order. The
// crash-reporting service reports each entry as a custom key when it starts.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> SCCoreModules();

}  // namespace sdk
