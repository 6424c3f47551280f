#pragma once

#include <string>
#include <string_view>

namespace framework {

// What an object that writes itself receives: the output text, the member name it is written
// under (empty at the top level or inside arrays) and its nesting depth.
class JsonSerializationArgs {
 public:
  JsonSerializationArgs(std::string& output, std::string_view memberName, int depth)
      : output_(output), memberName_(memberName), depth_(depth) {}

  [[nodiscard]] std::string& Output() { return output_; }
  [[nodiscard]] std::string_view MemberName() const { return memberName_; }
  [[nodiscard]] int Depth() const { return depth_; }
  // Enters one nesting level.
  void GoDeeper() { ++depth_; }

 private:
  std::string& output_;
  std::string_view memberName_;
  int depth_;
};

// An object that writes its own JSON value (one complete, valid value).
class ICustomJsonSerialization {
 public:
  virtual ~ICustomJsonSerialization() = default;
  virtual void SerializeToJson(JsonSerializationArgs& args) const = 0;
};

}  // namespace framework
