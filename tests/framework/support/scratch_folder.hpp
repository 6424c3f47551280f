/*
 * Gives a test its own directory on disk for as long as the object lives, and builds paths below
 * it.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace framework::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates
    // folders within one, so process 812 gets `framework_tests_812_0`, then
    // `framework_tests_812_1`.
    path_ = std::filesystem::temp_directory_path() /
            ("framework_tests_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    // The `error_code` overload reports a failed removal without throwing from the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace framework::testing
