/*
 * Reads a property list into a flat map from key to text. Load finds the list's text, as a
 * resource or as a file, and hands it to Parse, which walks the root dictionary and converts each
 * value through TextOf. The parsed tree is freed before Parse returns, so the result owns all its
 * strings.
 */
#include "src/monetization/sdk/local_configuration.hpp"

#include <plist/plist.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.hpp"

namespace sdk {

namespace {

// The text form of a property-list value; unset for containers and data.
std::optional<std::string> TextOf(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      char* text = nullptr;
      // The library allocates a copy of the text, which has to be released with free once it is in
      // the string.
      plist_get_string_val(node, &text);
      std::string value = text ? text : "";
      std::free(text);
      return value;
    }
    case PLIST_BOOLEAN: {
      std::uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return std::string(flag ? "True" : "False");
    }
    case PLIST_UINT: {
      std::uint64_t number = 0;
      plist_get_uint_val(node, &number);
      // The bits are read as signed, so a stored 2^64 - 1 comes out as "-1".
      return std::to_string(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
      double number = 0.0;
      plist_get_real_val(node, &number);
      char text[64];
      const auto end = std::to_chars(text, text + sizeof text, number).ptr;
      // to_chars writes no terminating zero, so the string is bounded by the returned end: 0.5
      // gives the three characters "0.5".
      return std::string(text, end);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string LocalConfiguration::Get(std::string_view key) const {
  const auto found = values_.find(key);
  // A missing key and a stored empty text look the same here; Has tells them apart.
  return found == values_.end() ? std::string() : found->second;
}

std::optional<LocalConfiguration> LocalConfiguration::Parse(std::string_view text, std::string& error) {
  plist_t root = nullptr;
  // Empty text is not parsed and leaves the root null, so it ends in the same error as malformed
  // text.
  if (!text.empty()) plist_from_memory(text.data(), static_cast<std::uint32_t>(text.size()), &root);
  if (root == nullptr) {
    error = "not a property list";
    return std::nullopt;
  }
  if (plist_get_node_type(root) != PLIST_DICT) {
    plist_free(root);
    error = "the root is not a dictionary";
    return std::nullopt;
  }
  LocalConfiguration configuration;
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(root, &iterator);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root, iterator, &key, &value);
    // A null key marks the end of the dictionary.
    if (key == nullptr) break;
    // Values without a text form are left out, so Has reports false for a nested dictionary. The
    // map copies the key, which is freed next.
    if (std::optional<std::string> valueText = TextOf(value)) configuration.values_[key] = std::move(*valueText);
    std::free(key);
  }
  std::free(iterator);
  plist_free(root);
  return configuration;
}

std::optional<LocalConfiguration> LocalConfiguration::Load(std::string& error) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) {
    error = "no engine";
    return std::nullopt;
  }
  // A resource that exists is final: if it cannot be parsed, the file is not tried.
  if (const std::string* text = engine->GetResources().Load<std::string>(kResourceName)) return Parse(*text, error);
  const std::filesystem::path file = engine->GetPaths().dataPath / (std::string(kResourceName) + ".plist");
  // Binary mode keeps the bytes unchanged, which a binary property list depends on.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "missing (" + file.string() + ")";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

}  // namespace sdk
