#include "src/foundation/values/data.hpp"

#include <cctype>

#include "engine/core/log.hpp"

namespace game {

namespace {
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

bool Data::FromText(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

bool Data::FromText(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

void Data::ReportUnreadable(std::string_view key, std::string_view text) {
  engine::Debug::LogError("Data: the saved text \"" + std::string(text) + "\" under \"" + std::string(key) +
                          "\" cannot be read back; using the default value");
}

}  // namespace game
