#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine::Xml {

// Parses `text` into `document`. Only the predefined and numeric character references are
// expanded: a document type declaration (and with it any entity or external reference) is
// refused. Returns the error, or none on success.
std::optional<std::string> Load(pugi::xml_document& document, std::string_view text);
// The document as UTF-8 text with an XML declaration, indented by two spaces.
std::string Save(const pugi::xml_document& document);

}  // namespace engine::Xml
