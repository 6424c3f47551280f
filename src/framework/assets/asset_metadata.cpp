/*
 * Maps a download's Content-Type to a file extension through one fixed table, which also tells
 * which extensions a cached file can have been given.
 */
#include "src/framework/assets/asset_metadata.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace framework {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kExtensions{{
    {"video/mp4", ".mp4"},
    {"text/html", ".html"},
    {"image/png", ".png"},
    {"image/gif", ".gif"},
    {"image/jpg", ".jpg"},
    {"image/jpeg", ".jpg"},
}};
}  // namespace

std::string AssetMetadata::ExtensionForContentType(std::string_view contentType) {
  // The comparison is exact and case-sensitive, so "Image/PNG" gives an empty extension.
  for (const auto& [type, extension] : kExtensions)
    if (type == contentType) return std::string(extension);
  return {};
}

std::vector<std::string_view> AssetMetadata::KnownExtensions() {
  std::vector<std::string_view> extensions;
  // Both "image/jpg" and "image/jpeg" give ".jpg"; the search keeps it from being listed twice.
  for (const auto& entry : kExtensions)
    if (std::find(extensions.begin(), extensions.end(), entry.second) == extensions.end()) extensions.push_back(entry.second);
  return extensions;
}

bool AssetMetadata::IsKnownExtension(std::string_view extension) {
  for (const auto& entry : kExtensions)
    if (entry.second == extension) return !extension.empty();
  return false;
}

}  // namespace framework
