/*
 * Finds attributes and child elements of a pugixml node by scanning in document order, with an
 * empty handle standing for no match.
 */
#include "src/foundation/util/xml_extensions.hpp"

namespace game::TirnaExtension {

namespace {
// Comparing as string_view means `atr` needs no terminating null.
pugi::xml_attribute FindAttribute(const pugi::xml_node& node, std::string_view atr) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (atr == attribute.name()) return attribute;
  return {};
}
}  // namespace

bool XmlExtensions::HasAttribute(const pugi::xml_node& node, std::string_view atr) {
  return static_cast<bool>(FindAttribute(node, atr));
}

std::optional<std::string> XmlExtensions::GetAttribute(const pugi::xml_node& node, std::string_view atr) {
  const pugi::xml_attribute attribute = FindAttribute(node, atr);
  // An attribute that is present but empty passes this test and gives an empty string, not
  // nullopt.
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

pugi::xml_node XmlExtensions::GetChild(const pugi::xml_node& node, std::string_view child) {
  // The type test matters because declarations and processing instructions carry names too.
  for (pugi::xml_node each : node.children())
    if (each.type() == pugi::node_element && child == each.name()) return each;
  return {};
}

std::vector<pugi::xml_node> XmlExtensions::GetChildsWithName(const pugi::xml_node& node, std::string_view child) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node each : node.children())
    if (each.type() == pugi::node_element && child == each.name()) found.push_back(each);
  return found;
}

}  // namespace game::TirnaExtension
