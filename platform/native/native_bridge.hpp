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
  // A static field by name; nothing when the class has no such field.
  [[nodiscard]] virtual NativeValue GetStaticField(std::string_view) const { return {}; }
  // A new instance made with the class's constructor; null when it cannot be made.
  virtual std::shared_ptr<NativeObject> New(const NativeArgs&) { return nullptr; }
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
// methods, reads their static fields and makes instances by class name, and calls instances'
// methods by name; the stand-in classes of platform/ register themselves by name. Every call is
// recorded (tests read the records; an instance call is recorded under the object's class
// name). An unknown class is reported on the engine console and the call fails. Handles the
// application is done with are given back with `Release` (counted, so tests see leaks).
//
// Native classes and the device's SDK stand-ins answer the application from one queue: a
// message, by method name, to a named scene object (`SendMessageToObject`), or a call of their
// own (`Post`), each due after a delay in the engine's real time (never the wall clock). Due
// answers are delivered on the main thread in a later frame than the one they were sent in,
// never inside the sending call, in the order they fell due, by a small persistent object
// ("NativeBridge") that is created with the first answer. Answers queued while an earlier
// engine ran are dropped when the next engine's pump is made.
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
  // Reads a static field (recorded with the method "get " + field).
  static NativeCallResult GetStaticField(std::string_view className, std::string_view field);
  // Makes an instance (recorded with the method "<init>"); `found` with a null object when the
  // class cannot make one.
  static NativeCallResult NewObject(std::string_view className, NativeArgs args = {});
  // Calls a method of an instance; a null handle is reported and gives nothing.
  static NativeValue CallInstance(const std::shared_ptr<NativeObject>& object, std::string_view method, NativeArgs args = {});
  // Gives a handle back: `handle` is cleared and the release counted.
  static void Release(std::shared_ptr<NativeObject>& handle);
  [[nodiscard]] static int ReleasedHandles();

  // Queues `method(argument)` for the scene object named `objectName`, due `delaySeconds` of
  // real time from now. A message whose object is missing at delivery is reported and dropped.
  static void SendMessageToObject(std::string objectName, std::string method, std::string argument = {},
                                  float delaySeconds = 0.0f);
  // Queues `call`, due `delaySeconds` of real time from now (a stand-in's own answer).
  static void Post(std::function<void()> call, float delaySeconds = 0.0f);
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
