/*
 * Expands positional placeholders in one left-to-right pass over the format text. Inserted
 * arguments are not scanned again, so braces inside them stay literal.
 */
#include "src/framework/util/format.hpp"

namespace framework::detail {

std::string FormatIndexed(std::string_view format, const std::string_view* args, std::size_t count) {
  std::string out;
  out.reserve(format.size() + 16 * count);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '{') {
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        i += 2;
        continue;
      }
      const std::size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::size_t index = 0;
        std::size_t k = i + 1;
        bool digits = false;
        while (k < close && format[k] >= '0' && format[k] <= '9') {
          index = index * 10 + static_cast<std::size_t>(format[k] - '0');
          digits = true;
          ++k;
        }
        // In "{0:N2}" the digits end at ':', so index 0 is used and the suffix skipped; "{0x}"
        // fails here.
        const bool suffixOk = k == close || format[k] == ',' || format[k] == ':';
        if (digits && suffixOk && index < count) {
          out += args[index];
          i = close + 1;
          continue;
        }
      }
      // Only the brace is copied and scanning resumes right after it, so "{5}" with two arguments
      // comes out unchanged.
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace framework::detail
