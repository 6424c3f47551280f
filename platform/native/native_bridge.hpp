#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/native_value.hpp"

namespace platform {

// The static side of a native platform class: its static methods, called by name.
class NativeClass {
 public:
  virtual ~NativeClass() = default;
  virtual NativeValue CallStatic(std::string_view method, const NativeArgs& args) = 0;
};

// One call made across the bridge, as recorded.
struct NativeCall {
  std::string className;
  std::string method;
  NativeArgs args;
};

// The outcome of a call: `found` is false when no class of that name exists on this device.
struct NativeCallResult {
  bool found = false;
  NativeValue value;
};

// The stand-in of the platform's native-class bridge. Code calls native classes' static
// methods by class and method name; the stand-in classes of platform/ register themselves by
// name. Every call is recorded (tests read the records). An unknown class is reported on the
// engine console and the call fails.
//
// Native classes answer the application by sending a message, by method name, to a named
// scene object (`SendMessageToObject`). Messages are delivered on the main thread in a later
// frame than the one they were sent in, never inside the sending call, by a small persistent
// object ("NativeBridge") that is created with the first message.
//
// Main thread only.
class NativeBridge {
 public:
  static constexpr const char* kPumpObjectName = "NativeBridge";

  static void RegisterClass(std::string className, std::shared_ptr<NativeClass> nativeClass);
  static void UnregisterClass(std::string_view className);
  [[nodiscard]] static bool HasClass(std::string_view className);
  // The registered class, or null.
  [[nodiscard]] static std::shared_ptr<NativeClass> FindClass(std::string_view className);

  static NativeCallResult CallStatic(std::string_view className, std::string_view method, NativeArgs args = {});

  // Queues `method(argument)` for the scene object named `objectName`. A message whose object
  // is missing at delivery is reported and dropped.
  static void SendMessageToObject(std::string objectName, std::string method, std::string argument = {});
  // Messages sent and not delivered yet.
  [[nodiscard]] static std::size_t PendingMessages();
  // Delivers the due messages now (the pump does this once per frame).
  static void DeliverMessages();

  [[nodiscard]] static const std::vector<NativeCall>& Calls();
  // The recorded calls to one class, in order.
  [[nodiscard]] static std::vector<NativeCall> CallsTo(std::string_view className);
  static void ClearCalls();

  // Forgets the classes, the records and the queued messages (tests, new engines).
  static void Reset();
};

}  // namespace platform
