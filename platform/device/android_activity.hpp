#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/native_bridge.hpp"

namespace platform {

// Stand-in of the application's current Android activity, as native code reaches it:
// - "getWindowManager" → "getDefaultDisplay" → "getMetrics" (an `android.util.DisplayMetrics`)
//   fills the metrics' "xdpi" and "ydpi" with the display's scripted densities;
// - "getPackageManager" → "getLaunchIntentForPackage" (package) asks the device's installed
//   apps (`InstalledApps`), and raises while they fail;
// - "getIntentExtras": the extras of the intent that opened the application, a map answering
//   "size", "keySet" (→ "toArray") and "get" (values answer "toString"); nothing without one;
// - "startActivity" (an `android.content.Intent`) records the intent's action.
// While `failing` is set every call raises `std::runtime_error`, as a broken platform would.
//
// The host reaches it through `CurrentActivity()`, a read of the activity host's static field
// (recorded by the bridge like any call); none is there until `Install`.
class AndroidActivity final : public NativeObject {
 public:
  static constexpr const char* kClassName = "android.app.Activity";
  static constexpr const char* kHostClass = "com.vellmar.overtake.ActivityHost";

  // Registers a fresh activity as the current one (with `android.util.DisplayMetrics` and
  // `android.content.Intent`) and returns it.
  static std::shared_ptr<AndroidActivity> Install();
  // The installed activity, or null.
  static std::shared_ptr<AndroidActivity> Installed();

  [[nodiscard]] std::string ClassName() const override { return kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override;

  // A phone by default: 1080 × 1920 pixels at 400 dpi is a 5.5 inch diagonal.
  float xdpi = 400.0f;
  float ydpi = 400.0f;
  bool failing = false;
  // Key and text value of each extra, in order; none: the application was opened without extras.
  std::optional<std::vector<std::pair<std::string, std::string>>> intentExtras;

  [[nodiscard]] const std::vector<std::string>& StartedActions() const { return startedActions_; }

 private:
  std::vector<std::string> startedActions_;
};

// `android.util.DisplayMetrics`: the two densities a display fills.
class DisplayMetrics final : public NativeObject {
 public:
  static constexpr const char* kClassName = "android.util.DisplayMetrics";
  [[nodiscard]] std::string ClassName() const override { return kClassName; }
  NativeValue Call(std::string_view, const NativeArgs&) override { return {}; }
  [[nodiscard]] NativeValue GetField(std::string_view field) const override;

  float xdpi = 0.0f;
  float ydpi = 0.0f;
};

// `android.content.Intent` made with an action text.
class AndroidIntent final : public NativeObject {
 public:
  static constexpr const char* kClassName = "android.content.Intent";
  explicit AndroidIntent(std::string action) : action_(std::move(action)) {}
  [[nodiscard]] std::string ClassName() const override { return kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs&) override;
  [[nodiscard]] const std::string& Action() const { return action_; }

 private:
  std::string action_;
};

// The current activity as the host hands it out; null (logged by the bridge) without one.
[[nodiscard]] std::shared_ptr<NativeObject> CurrentActivity();

}  // namespace platform
