/*
 * Creates a uniquely named file beside a target and hands back its open stream and path, or an
 * errno value.
 */
#include "src/framework/io/temporary_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace framework {

TemporaryFile TemporaryFile::CreateBeside(const std::string& target, std::string_view suffix) {
  TemporaryFile result;
  std::string pattern = target + ".XXXXXX";
  pattern += suffix;
  // mkstemps overwrites the six X characters in place, so it needs a writable, terminated buffer;
  // the suffix length tells it where they end.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (descriptor < 0) {
    result.error = errno == 0 ? EIO : errno;
    return result;
  }
  // The replacement gets the permissions an ordinary new file would have.
  ::fchmod(descriptor, 0644);
  result.path = name.data();
  result.file = ::fdopen(descriptor, "wb");
  if (result.file == nullptr) {
    // errno is saved first because close and unlink may change it.
    result.error = errno == 0 ? EIO : errno;
    ::close(descriptor);
    ::unlink(result.path.c_str());
    result.path.clear();
  }
  return result;
}

}  // namespace framework
