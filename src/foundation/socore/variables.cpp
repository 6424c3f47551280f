/*
 * Connects the bool, int and float variables to the settings store. Loads write value_ directly,
 * so they raise no event; a missing entry yields baseValue.
 */
#include "src/foundation/socore/variables.hpp"

#include <optional>
#include <string_view>

#include "engine/core/facades.hpp"

namespace game::SOCore {

namespace {

constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// Trims blanks at both ends, then compares ASCII letters without case: " TRUE\n" is true, while
// blank text or "1" gives nullopt.
std::optional<bool> ParseBool(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  auto equalsIgnoringCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  return std::nullopt;
}

}  // namespace

void BoolVariable::Save() { engine::Settings::SetString(saveKey, BoolText(value_)); }

void BoolVariable::Load() {
  // The default passes through the same text form, so a missing entry parses back to baseValue and
  // logs no error.
  const std::string stored = engine::Settings::GetString(saveKey, BoolText(baseValue));
  if (const std::optional<bool> parsed = ParseBool(stored)) {
    value_ = *parsed;
    return;
  }
  engine::Debug::LogError("Can't parse saved data on " + Name() + " variable");
  value_ = false;
}

bool BoolVariable::WasSaved() const { return engine::Settings::HasKey(saveKey); }

void IntVariable::Save() { engine::Settings::SetInt(saveKey, value_); }

void IntVariable::Load() { value_ = engine::Settings::GetInt(saveKey, baseValue); }

void IntVariable::OnValueChange() {
  // Re-enters SetValue once, and the second pass stops at the limit. With minValue 0, assigning -3
  // raises ValueChanged with -3 and then 0; both saves write 0, because the outer one runs after
  // the correction.
  if (value_ < minValue) SetValue(minValue);
}

void FloatVariable::Save() { engine::Settings::SetFloat(saveKey, value_); }

void FloatVariable::Load() { value_ = engine::Settings::GetFloat(saveKey, baseValue); }

}  // namespace game::SOCore
