/*
 * Keeps one process-wide locale and serves it through the bridge as a class whose "getDefault"
 * builds a new object from the current value. Setting or resetting the locale therefore affects
 * later look-ups only.
 */
#include "platform/locale/device_locale.hpp"

#include <memory>

#include "platform/native/native_bridge.hpp"

namespace platform {

namespace {

std::optional<LocaleInfo>& Current() {
  // A function-local static is built on first use, so the default is in place whichever caller
  // comes first.
  static std::optional<LocaleInfo> locale = LocaleInfo{"en", "US"};
  return locale;
}

class LocaleObject final : public NativeObject {
 public:
  explicit LocaleObject(LocaleInfo info) : info_(std::move(info)) {}
  [[nodiscard]] std::string ClassName() const override { return DeviceLocale::kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    if (method == "getLanguage") return info_.language;
    if (method == "getCountry") return info_.country;
    return {};
  }

 private:
  LocaleInfo info_;
};

class LocaleClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs&) override {
    if (method != "getDefault" || !Current()) return {};
    // The object gets its own copy, so one fetched before `Set` still reports the old language and
    // country.
    return std::shared_ptr<NativeObject>(std::make_shared<LocaleObject>(*Current()));
  }
};

}  // namespace

void DeviceLocale::Install() { NativeBridge::RegisterClass(kClassName, std::make_shared<LocaleClass>()); }
void DeviceLocale::Set(std::optional<LocaleInfo> locale) { Current() = std::move(locale); }
std::optional<LocaleInfo> DeviceLocale::Get() { return Current(); }
void DeviceLocale::Reset() { Current() = LocaleInfo{"en", "US"}; }

}  // namespace platform
