/*
 * Parses XML text into a pugixml document, refusing document type declarations, and writes a
 * document back as indented UTF-8.
 */
#include "engine/data/xml.hpp"

#include <sstream>

namespace engine::Xml {

std::optional<std::string> Load(pugi::xml_document& document, std::string_view text) {
  // The declaration is parsed (not skipped) only so that it can be refused.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  // load_buffer parses its own copy, so the text need not outlive the call or end in a zero byte.
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) return std::string("XML error at offset ") + std::to_string(result.offset) + ": " + result.description();
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_doctype) {
      // Empties the document, so a caller that ignores the error does not go on with refused
      // content.
      document.reset();
      return std::string("XML error: a document type declaration is not allowed");
    }
  }
  if (!document.document_element()) return std::string("XML error: the document has no root element");
  return std::nullopt;
}

std::string Save(const pugi::xml_document& document) {
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

}  // namespace engine::Xml
