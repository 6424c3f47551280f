/*
 * Builds small object graphs that answer named calls across the native bridge. Installing puts two
 * classes into the bridge's registry. After that the bridge finds them by name and passes on
 * constructor and static calls, and the objects they return are called in turn through
 * CallInstance. No state is shared between results.
 */
#include "platform/native/android_threads.hpp"

#include <memory>
#include <string>

#include "platform/native/native_bridge.hpp"

namespace platform {

namespace {

// An object whose named calls give further objects of the chain; other calls answer nothing.
class ChainObject final : public NativeObject {
 public:
  // Each link owns its successor, so holding the looper keeps the thread and handler alive.
  ChainObject(std::string className, std::string method, std::shared_ptr<NativeObject> next)
      : className_(std::move(className)), method_(std::move(method)), next_(std::move(next)) {}
  [[nodiscard]] std::string ClassName() const override { return className_; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    // The null check matters for the last link, whose method name is empty: a call with an empty
    // name matches but still gives nothing.
    if (method == method_ && next_) return next_;
    return {};
  }

 private:
  std::string className_;
  std::string method_;
  std::shared_ptr<NativeObject> next_;
};

class ExceptionObject final : public NativeObject {
 public:
  explicit ExceptionObject(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] std::string ClassName() const override { return "java.lang.Exception"; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    if (method == "getMessage") return message_;
    return {};
  }

 private:
  std::string message_;
};

class ExceptionClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  // Without an argument, ArgAt yields nothing and TextOf turns that into an empty message.
  std::shared_ptr<NativeObject> New(const NativeArgs& args) override { return std::make_shared<ExceptionObject>(TextOf(ArgAt(args, 0))); }
};

class LooperClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs&) override {
    if (method != "getMainLooper") return {};
    // Built back to front, because a link takes its successor on construction. Every call makes a
    // fresh chain.
    auto handler = std::make_shared<ChainObject>("java.lang.Thread$UncaughtExceptionHandler", "", nullptr);
    auto thread = std::make_shared<ChainObject>("java.lang.Thread", "getUncaughtExceptionHandler", handler);
    return std::shared_ptr<NativeObject>(std::make_shared<ChainObject>("android.os.Looper", "getThread", thread));
  }
};

}  // namespace

void InstallAndroidThreads() {
  NativeBridge::RegisterClass("java.lang.Exception", std::make_shared<ExceptionClass>());
  NativeBridge::RegisterClass("android.os.Looper", std::make_shared<LooperClass>());
}

}  // namespace platform
