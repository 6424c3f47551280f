#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class NativeObject;

// A value crossing the native-class bridge: nothing, a flag, a number, a text or an object
// (an instance of a native class, or a proxy the caller implements for the native side).
using NativeValue = std::variant<std::monostate, bool, int, long long, float, double, std::string, std::shared_ptr<NativeObject>>;
using NativeArgs = std::vector<NativeValue>;

// An object on the native side of the bridge, called by method name: an instance a native
// class hands out, or a proxy implementing a native interface that the native side calls.
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  // The interface or class name the object implements (for records and messages).
  [[nodiscard]] virtual std::string ClassName() const = 0;
  virtual NativeValue Call(std::string_view method, const NativeArgs& args) = 0;
  // A field of the object read by name; nothing when it has no such field.
  [[nodiscard]] virtual NativeValue GetField(std::string_view) const { return {}; }
};

// Readers that tolerate a missing or differently typed argument.
[[nodiscard]] std::string TextOf(const NativeValue& value);
[[nodiscard]] bool FlagOf(const NativeValue& value);
[[nodiscard]] std::shared_ptr<NativeObject> ObjectOf(const NativeValue& value);
[[nodiscard]] const NativeValue& ArgAt(const NativeArgs& args, std::size_t index);
// A number of any width as an integer (0 for anything else).
[[nodiscard]] long long IntegerOf(const NativeValue& value);
// A number of any kind as a double (0 for anything else).
[[nodiscard]] double NumberOf(const NativeValue& value);

}  // namespace platform
