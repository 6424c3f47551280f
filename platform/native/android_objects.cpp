/*
 * Provides the Android bundle and Java array classes that callers create through the bridge. A
 * bundle comes from `New` and collects typed puts as name and value pairs, while an array comes
 * from the static "newInstance" with a fixed length.
 */
#include "platform/native/android_objects.hpp"

#include <algorithm>

namespace platform {

namespace {

class BundleClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  std::shared_ptr<NativeObject> New(const NativeArgs&) override { return std::make_shared<AndroidBundle>(); }
};

class ArrayClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override {
    if (method != "newInstance") return {};
    // Argument 0 is the element type's text and argument 1 the length. A negative length such as
    // -3 becomes 0, giving an empty array.
    const int length = static_cast<int>(std::max(0LL, IntegerOf(ArgAt(args, 1))));
    return std::shared_ptr<NativeObject>(std::make_shared<JavaArray>(TextOf(ArgAt(args, 0)), length));
  }
};

}  // namespace

NativeValue AndroidBundle::Call(std::string_view method, const NativeArgs& args) {
  static constexpr std::string_view kPuts[] = {"putString", "putBoolean", "putInt", "putLong", "putFloat", "putDouble"};
  if (std::find(std::begin(kPuts), std::end(kPuts), method) == std::end(kPuts)) return {};
  std::string key = TextOf(ArgAt(args, 0));
  const NativeValue& value = ArgAt(args, 1);
  // A repeated key replaces the value in place, keeping first-insertion order: putting a, b and
  // then a again leaves a first.
  for (auto& [name, held] : entries_) {
    if (name == key) {
      held = value;
      return {};
    }
  }
  entries_.emplace_back(std::move(key), value);
  return {};
}

NativeValue JavaArray::Call(std::string_view method, const NativeArgs&) {
  if (method == "length") return static_cast<int>(slots_.size());
  return {};
}

void InstallAndroidObjects() {
  NativeBridge::RegisterClass(AndroidBundle::kClassName, std::make_shared<BundleClass>());
  NativeBridge::RegisterClass("java.lang.reflect.Array", std::make_shared<ArrayClass>());
}

}  // namespace platform
