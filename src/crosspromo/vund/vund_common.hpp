#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "src/framework/threading/task.hpp"

namespace crosspromo::vund {

// Stands in wherever no advertising identifier may or can be sent.
inline constexpr const char* kZeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

// `text` with every occurrence of `identifier` masked (hyphens kept), so no log line shows
// the advertising identifier. The all-zero identifier is not personal and stays readable.
[[nodiscard]] std::string MaskAdvertisingIdentifier(std::string text, std::string_view identifier);

// The full text of an error for a log line: the framework's "Kind: message", else `what()`.
[[nodiscard]] std::string ErrorText(const std::exception& error);
[[nodiscard]] std::string ErrorTypeName(const std::exception& error);

// `serviceUrl` with its path replaced by `path`, when it is an address cross-promotion may call
// (https, or http on this machine); none otherwise.
[[nodiscard]] std::optional<std::string> ServiceAddress(const std::string& serviceUrl, std::string_view path);

// Asks the platform for the advertising identifier and completes on the main thread with the
// identifier as reported (empty when the platform answered with none); none when the platform
// cannot answer. `logAnswer` logs the answer's three values, the identifier masked.
[[nodiscard]] framework::Task<std::optional<std::string>> RequestAdvertisingIdentifier(bool logAnswer);

}  // namespace crosspromo::vund
