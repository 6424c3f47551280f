#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace framework {

// An absolute URL split into its parts (libcurl's parser). Parts are kept as written, never
// decoded; the query has no leading "?".
struct Uri {
  std::string scheme;  // lower case
  std::string host;    // lower case
  int port = -1;       // -1 when the URL gives none
  std::string path;
  std::string query;
  std::string text;  // the whole URL as the parser normalised it

  // The parts of an absolute URL; none for a relative or malformed one.
  [[nodiscard]] static std::optional<Uri> Parse(std::string_view url);
  // `url` with its path replaced by `path` (a leading "/" is added) and no query or
  // fragment; none when `url` is not an absolute URL.
  [[nodiscard]] static std::optional<std::string> WithPath(std::string_view url, std::string_view path);

  // True for a host that names this machine: "localhost", 127.0.0.0/8 or [::1].
  [[nodiscard]] bool IsLoopback() const;
};

}  // namespace framework
