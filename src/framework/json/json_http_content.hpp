#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/framework/json/json.hpp"

namespace framework {

// An HTTP request body holding an object's JSON in UTF-8, media type "application/json".
struct JsonHttpContent {
  static constexpr const char* kMediaType = "application/json";

  template <typename T>
  explicit JsonHttpContent(const T& object) : body(Json::SerializeToString(object)) {}

  std::string body;
  [[nodiscard]] const char* MediaType() const { return kMediaType; }
};

// A request payload: the UTF-8 bytes of an object's JSON, sent with POST by default.
struct JsonPayload {
  static constexpr const char* ContentType = "application/json";
  static constexpr const char* DefaultMethod = "POST";

  template <typename T>
  static JsonPayload CreatePostFromObject(const T& object) {
    const std::string text = Json::SerializeToString(object);
    return JsonPayload{std::vector<std::uint8_t>(text.begin(), text.end())};
  }

  std::vector<std::uint8_t> bytes;
};

}  // namespace framework
