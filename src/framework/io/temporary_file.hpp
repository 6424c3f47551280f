#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace framework {

// A new file beside a target, for writing a replacement of the target that is then renamed
// over it. Its name is the target's plus a random part and `suffix`, and it is created
// exclusively, so concurrent writers of one target never share it.
struct TemporaryFile {
  std::FILE* file = nullptr;  // open for binary writing; null on failure
  std::string path;
  int error = 0;  // errno of the failure

  // Creates the file; the target's folder must exist.
  static TemporaryFile CreateBeside(const std::string& target, std::string_view suffix);
};

}  // namespace framework
