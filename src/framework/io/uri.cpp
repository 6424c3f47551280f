/*
 * Wraps libcurl's URL parser. Parse and WithPath both start from ParseHandle, which yields an
 * owned handle or null, and then read or change single parts through it. Failures come back as an
 * empty optional or empty text.
 */
#include "src/framework/io/uri.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace framework {

namespace {

struct UrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The part, or empty text when the URL has none.
std::string Part(CURLU* handle, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || value == nullptr) return {};
  std::string text(value);
  // libcurl allocates the part, so it must be released with curl_free once copied.
  curl_free(value);
  return text;
}

UrlHandle ParseHandle(std::string_view url) {
  // NUL bytes and blanks never belong to a URL; the parser would cut or accept them.
  if (url.empty() || url.find('\0') != std::string_view::npos) return nullptr;
  UrlHandle handle(curl_url());
  const std::string text(url);
  // With flags 0 the parser demands a scheme it supports, so "/a/b" or "host/a" is refused here
  // instead of being guessed into a URL.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return handle;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view url) {
  UrlHandle handle = ParseHandle(url);
  if (!handle) return std::nullopt;
  Uri uri;
  uri.scheme = Lower(Part(handle.get(), CURLUPART_SCHEME));
  uri.host = Lower(Part(handle.get(), CURLUPART_HOST));
  const std::string port = Part(handle.get(), CURLUPART_PORT);
  if (!port.empty()) uri.port = std::stoi(port);
  uri.path = Part(handle.get(), CURLUPART_PATH);
  uri.query = Part(handle.get(), CURLUPART_QUERY);
  uri.text = Part(handle.get(), CURLUPART_URL);
  if (uri.scheme.empty()) return std::nullopt;
  return uri;
}

std::optional<std::string> Uri::WithPath(std::string_view url, std::string_view path) {
  UrlHandle handle = ParseHandle(url);
  if (!handle) return std::nullopt;
  std::string newPath(path);
  if (newPath.empty() || newPath.front() != '/') newPath.insert(newPath.begin(), '/');
  if (curl_url_set(handle.get(), CURLUPART_PATH, newPath.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // A null value removes the part, so the old query and fragment do not end up behind the new
  // path.
  curl_url_set(handle.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_FRAGMENT, nullptr, 0);
  std::string text = Part(handle.get(), CURLUPART_URL);
  if (text.empty()) return std::nullopt;
  return text;
}

bool Uri::IsLoopback() const {
  if (host == "localhost" || host == "[::1]") return true;
  return host.rfind("127.", 0) == 0 && std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace framework
