/*
 * Converts saved text to values and, for entries that do not fit, finds out their stored kind and
 * logs it. The reporting functions only write the message; putting the default in place is left to
 * the caller.
 */
#include "src/foundation/values/data.hpp"

#include <bit>
#include <cctype>
#include <cstdint>

#include "engine/core/log.hpp"

namespace game {

namespace {
// The casts to unsigned char are required: isspace is undefined for negative char values.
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

// Accepts " True " but not "1"; on failure `out` keeps its earlier value.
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

// Takes the text as it is, outer spaces included, and cannot fail to convert.
bool Data::FromText(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

Data::StoredKind Data::KindOf(std::string_view key) {
  // Tested first because a missing key would return both defaults in each probe below and pass for
  // Text.
  if (!engine::Settings::HasKey(key)) return StoredKind::None;
  // A read of the entry's own kind ignores the default; a read of another kind returns it.
  if (engine::Settings::GetInt(key, 0) == engine::Settings::GetInt(key, 1)) return StoredKind::Int;
  // An integer entry of 7 reads as 7 twice above; a text entry gives differing defaults in both
  // probes. Comparing bits lets a stored NaN match itself, which == would not.
  if (std::bit_cast<std::uint32_t>(engine::Settings::GetFloat(key, 0.0f)) ==
      std::bit_cast<std::uint32_t>(engine::Settings::GetFloat(key, 1.0f)))
    return StoredKind::Float;
  return StoredKind::Text;
}

void Data::ReportOtherKind(std::string_view key, StoredKind kind, std::string_view value, std::string_view defaultText) {
  const char* kindName = kind == StoredKind::Int ? "an integer" : kind == StoredKind::Float ? "a real" : "a text";
  engine::Debug::LogWarning("Data: the saved \"" + std::string(key) + "\" is " + kindName + " entry (" + std::string(value) +
                            ") that does not convert to the value kept there; using the default value " +
                            std::string(defaultText));
}

void Data::ReportUnreadable(std::string_view key, std::string_view text) {
  engine::Debug::LogError("Data: the saved text \"" + std::string(text) + "\" under \"" + std::string(key) +
                          "\" cannot be read back; using the default value");
}

}  // namespace game
