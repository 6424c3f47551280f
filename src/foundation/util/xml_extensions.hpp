#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace game::TirnaExtension {

// Look-ups on XML nodes; names compare exactly, letter case included.
struct XmlExtensions {
  static bool HasAttribute(const pugi::xml_node& node, std::string_view atr);
  // The value of the first attribute named `atr`, or none.
  static std::optional<std::string> GetAttribute(const pugi::xml_node& node, std::string_view atr);
  // The first child element named `child`; an empty node (false) when there is none.
  static pugi::xml_node GetChild(const pugi::xml_node& node, std::string_view child);
  // Every child element named `child`, in document order; empty when there is none.
  static std::vector<pugi::xml_node> GetChildsWithName(const pugi::xml_node& node, std::string_view child);
};

}  // namespace game::TirnaExtension
