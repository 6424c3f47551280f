/*
 * Imitates the chain of Java objects that native code walks from the current Android activity,
 * with each object answering calls by method name. Install registers a host class whose static
 * field "current" leads to the activity; calls on that activity build small helper objects for the
 * next step, such as window manager, display and metrics. The display reads the densities from the
 * activity when asked, whereas the extras are copied into a map at the call. A method name that an
 * object doesn't know yields an empty value rather than an error.
 */
#include "platform/device/android_activity.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "platform/package_manager/installed_apps.hpp"

namespace platform {

namespace {

// A Java object answering only "toString" (a value or a key in the extras).
class JavaText final : public NativeObject {
 public:
  explicit JavaText(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] std::string ClassName() const override { return "java.lang.String"; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    if (method == "toString") return text_;
    return {};
  }

 private:
  std::string text_;
};

// The key set's array: "length" and "get" by index (keys as texts).
class KeyArray final : public NativeObject {
 public:
  // Holds its own copy of the keys, so the array stays valid after the set or map it came from is
  // gone.
  explicit KeyArray(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  [[nodiscard]] std::string ClassName() const override { return "[Ljava.lang.Object;"; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    if (method == "length") return static_cast<int>(keys_.size());
    if (method == "get") {
      const long long index = IntegerOf(ArgAt(args, 0));
      // The test is done on the signed value, before the cast, so that a negative index can't turn
      // into a huge unsigned one. With 3 keys, 0 to 2 are valid and 3 throws, much as Java raises
      // for a bad array index.
      if (index < 0 || index >= static_cast<long long>(keys_.size())) throw std::out_of_range("array index out of range");
      return keys_[static_cast<std::size_t>(index)];
    }
    return {};
  }

 private:
  std::vector<std::string> keys_;
};

// The keys of an ExtrasMap at the time of "keySet". Each "toArray" makes a new KeyArray from a
// copy, in the same order.
class KeySet final : public NativeObject {
 public:
  explicit KeySet(std::vector<std::string> keys) : keys_(std::move(keys)) {}
  [[nodiscard]] std::string ClassName() const override { return "java.util.Set"; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    if (method == "toArray") return std::shared_ptr<NativeObject>(std::make_shared<KeyArray>(keys_));
    if (method == "size") return static_cast<int>(keys_.size());
    return {};
  }

 private:
  std::vector<std::string> keys_;
};

// The intent's extras as a map.
class ExtrasMap final : public NativeObject {
 public:
  // Entries are kept as a list rather than a sorted map, so the keys come out in the order in
  // which the extras were scripted.
  explicit ExtrasMap(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}
  [[nodiscard]] std::string ClassName() const override { return "java.util.Map"; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    if (method == "size") return static_cast<int>(entries_.size());
    if (method == "keySet") {
      std::vector<std::string> keys;
      for (const auto& [key, value] : entries_) keys.push_back(key);
      return std::shared_ptr<NativeObject>(std::make_shared<KeySet>(std::move(keys)));
    }
    if (method == "get") {
      // The search is linear and stops at the first match, so with a repeated key the earlier
      // entry wins. The value is wrapped in a JavaText because callers read it through "toString";
      // an unknown key gives an empty value, not an empty text.
      const std::string key = TextOf(ArgAt(args, 0));
      for (const auto& [name, value] : entries_)
        if (name == key) return std::shared_ptr<NativeObject>(std::make_shared<JavaText>(value));
      return {};
    }
    return {};
  }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Fills a metrics object supplied by the caller, as Android's own method does, instead of
// returning the densities.
class Display final : public NativeObject {
 public:
  explicit Display(std::weak_ptr<AndroidActivity> activity) : activity_(std::move(activity)) {}
  [[nodiscard]] std::string ClassName() const override { return "android.view.Display"; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    if (method != "getMetrics") return {};
    auto metrics = std::dynamic_pointer_cast<DisplayMetrics>(ObjectOf(ArgAt(args, 0)));
    // Locking holds the activity for the length of the copy. A wrong argument and an activity that
    // no longer exists end in the same exception, before anything is written.
    const std::shared_ptr<AndroidActivity> activity = activity_.lock();
    if (!metrics || !activity) throw std::invalid_argument("getMetrics needs an android.util.DisplayMetrics");
    // Written into the caller's object, which then gives them out through GetField. A density
    // changed on the activity later isn't seen until "getMetrics" is called again.
    metrics->xdpi = activity->xdpi;
    metrics->ydpi = activity->ydpi;
    return {};
  }

 private:
  std::weak_ptr<AndroidActivity> activity_;
};

// Passes its weak reference on to the display, so neither object keeps the activity alive.
class WindowManager final : public NativeObject {
 public:
  explicit WindowManager(std::weak_ptr<AndroidActivity> activity) : activity_(std::move(activity)) {}
  [[nodiscard]] std::string ClassName() const override { return "android.view.WindowManager"; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    if (method == "getDefaultDisplay") return std::shared_ptr<NativeObject>(std::make_shared<Display>(activity_));
    return {};
  }

 private:
  std::weak_ptr<AndroidActivity> activity_;
};

// Has no state: each query goes to the installed apps of the current engine, so an engine must be
// current when it is called.
class PackageManager final : public NativeObject {
 public:
  [[nodiscard]] std::string ClassName() const override { return "android.content.pm.PackageManager"; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    if (method != "getLaunchIntentForPackage") return {};
    const std::optional<std::string> intent =
        InstalledApps::Of(engine::Engine::Current()).GetLaunchIntentForPackage(TextOf(ArgAt(args, 0)));
    // A package without a launch intent gives an empty value, which a caller must test before
    // passing it to "startActivity".
    if (!intent) return {};
    return std::shared_ptr<NativeObject>(std::make_shared<AndroidIntent>(*intent));
  }
};

// The activity host's static side: "current" is the activity.
class ActivityHost final : public NativeClass {
 public:
  // Shares ownership, so the activity lives at least as long as this class stays registered.
  explicit ActivityHost(std::shared_ptr<AndroidActivity> activity) : activity_(std::move(activity)) {}
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  [[nodiscard]] NativeValue GetStaticField(std::string_view field) const override {
    if (field == "current") return std::shared_ptr<NativeObject>(activity_);
    return {};
  }
  // Gives Installed the activity with its concrete type, without a read of the static field
  // through the bridge.
  [[nodiscard]] const std::shared_ptr<AndroidActivity>& Activity() const { return activity_; }

 private:
  std::shared_ptr<AndroidActivity> activity_;
};

// Makes metrics objects through New; their densities stay 0 until a display fills them.
class MetricsClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  std::shared_ptr<NativeObject> New(const NativeArgs&) override { return std::make_shared<DisplayMetrics>(); }
};

// Makes an intent from the first constructor argument, taken as the action text.
class IntentClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view, const NativeArgs&) override { return {}; }
  std::shared_ptr<NativeObject> New(const NativeArgs& args) override { return std::make_shared<AndroidIntent>(TextOf(ArgAt(args, 0))); }
};

}  // namespace

// The returned pointer is the same object the host hands out, so fields changed on it afterwards,
// such as xdpi or failing, take effect on the next native call.
std::shared_ptr<AndroidActivity> AndroidActivity::Install() {
  auto activity = std::make_shared<AndroidActivity>();
  NativeBridge::RegisterClass(kHostClass, std::make_shared<ActivityHost>(activity));
  NativeBridge::RegisterClass(DisplayMetrics::kClassName, std::make_shared<MetricsClass>());
  NativeBridge::RegisterClass(AndroidIntent::kClassName, std::make_shared<IntentClass>());
  return activity;
}

std::shared_ptr<AndroidActivity> AndroidActivity::Installed() {
  // The cast gives null both when nothing is registered under the host name and when another kind
  // of class is, so callers must check the result.
  const auto host = std::dynamic_pointer_cast<ActivityHost>(NativeBridge::FindClass(kHostClass));
  return host ? host->Activity() : nullptr;
}

NativeValue AndroidActivity::Call(std::string_view method, const NativeArgs& args) {
  // Tested before the method name is looked at, so a failing "startActivity" records no action.
  if (failing) throw std::runtime_error("android.app.Activity." + std::string(method) + " failed");
  const auto self = std::static_pointer_cast<AndroidActivity>(Installed());
  if (method == "getWindowManager") return std::shared_ptr<NativeObject>(std::make_shared<WindowManager>(self));
  if (method == "getPackageManager") return std::shared_ptr<NativeObject>(std::make_shared<PackageManager>());
  if (method == "getIntentExtras") {
    // Unset extras and an empty list differ: the first gives an empty value, the second a map
    // whose size is 0.
    if (!intentExtras) return {};
    return std::shared_ptr<NativeObject>(std::make_shared<ExtrasMap>(*intentExtras));
  }
  if (method == "startActivity") {
    const auto intent = std::dynamic_pointer_cast<AndroidIntent>(ObjectOf(ArgAt(args, 0)));
    // Anything but an AndroidIntent is refused before the action is recorded, so the list holds
    // actions of real intents alone.
    if (!intent) throw std::invalid_argument("startActivity needs an android.content.Intent");
    startedActions_.push_back(intent->Action());
    return {};
  }
  return {};
}

// Reads the current members, so a caller sees 0 for both until "getMetrics" has run on this
// object.
NativeValue DisplayMetrics::GetField(std::string_view field) const {
  if (field == "xdpi") return xdpi;
  if (field == "ydpi") return ydpi;
  return {};
}

NativeValue AndroidIntent::Call(std::string_view method, const NativeArgs&) {
  if (method == "getAction") return action_;
  return {};
}

// Goes through the bridge like any native read and then unwraps the object from the returned
// value.
std::shared_ptr<NativeObject> CurrentActivity() {
  return ObjectOf(NativeBridge::GetStaticField(AndroidActivity::kHostClass, "current").value);
}

}  // namespace platform
