#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/framework/json/json_fields.hpp"

namespace framework {

// The record kept next to a cached file (<save path>.meta).
struct AssetMetadata {
  std::uint32_t fileVersion = 0;
  std::string mimeType;       // the download's Content-Type, as received
  std::string fileExtension;  // chosen from the content type, or empty

  static void DescribeFields(FieldList<AssetMetadata>& fields) {
    fields.Add<&AssetMetadata::fileVersion>("fileVersion");
    fields.Add<&AssetMetadata::mimeType>("mimeType");
    fields.Add<&AssetMetadata::fileExtension>("fileExtension");
  }

  // The extension for a whole Content-Type value (".mp4", ".html", ".png", ".gif", ".jpg"),
  // or empty: anything else, parameters such as a character set included.
  [[nodiscard]] static std::string ExtensionForContentType(std::string_view contentType);
  // True when `extension` is one the table above gives.
  [[nodiscard]] static bool IsKnownExtension(std::string_view extension);
  // Every extension the table gives, each once.
  [[nodiscard]] static std::vector<std::string_view> KnownExtensions();
};

}  // namespace framework
