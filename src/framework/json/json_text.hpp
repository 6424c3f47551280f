#pragma once

#include <string>
#include <string_view>

namespace framework {

// Appends `text` with the JSON escapes: `"` and `\` preceded by `\`; backspace, form feed,
// newline, carriage return and tab as `\b`, `\f`, `\n`, `\r`, `\t`; other characters below
// U+0020 as `\u` and four lower-case hex digits. Other characters are written as they are,
// except that byte sequences that are not valid UTF-8 become U+FFFD, so the output is always
// valid JSON text.
void AppendEscaped(std::string& out, std::string_view text);
// `"` + escaped text + `"`.
void AppendQuoted(std::string& out, std::string_view text);

// Re-indents compact JSON: a tab per nesting level, a line break after each "," and after an
// opening and before a closing bracket or brace, one space after ":"; nothing inside strings
// changes and empty containers stay "{}" and "[]".
std::string PrettyPrintJson(std::string_view compact);

}  // namespace framework
