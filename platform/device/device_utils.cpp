/*
 * Registers a scripted utility class on the native bridge, whose "instance" call hands out an
 * object that reads the class's fields anew at each query.
 */
#include "platform/device/device_utils.hpp"

namespace platform {

namespace {

class UtilsObject final : public NativeObject {
 public:
  // Holds the class weakly, so it doesn't prolong its life; once the class is gone, each answer is
  // an empty value.
  explicit UtilsObject(std::weak_ptr<DeviceUtils> utils) : utils_(std::move(utils)) {}
  [[nodiscard]] std::string ClassName() const override { return DeviceUtils::kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs&) override {
    const std::shared_ptr<DeviceUtils> utils = utils_.lock();
    if (!utils) return {};
    if (method == "IsHmsOnly") return utils->hmsOnly;
    if (method == "getISOCountry") return utils->isoCountry;
    return {};
  }

 private:
  std::weak_ptr<DeviceUtils> utils_;
};

}  // namespace

std::shared_ptr<DeviceUtils> DeviceUtils::Install() {
  auto utils = std::make_shared<DeviceUtils>();
  NativeBridge::RegisterClass(kClassName, utils);
  return utils;
}

std::shared_ptr<DeviceUtils> DeviceUtils::Installed() {
  return std::dynamic_pointer_cast<DeviceUtils>(NativeBridge::FindClass(kClassName));
}

NativeValue DeviceUtils::CallStatic(std::string_view method, const NativeArgs&) {
  if (method == "instance") {
    // Looks itself up on the bridge because the utility object needs a shared pointer to make its
    // weak one from.
    const auto self = std::dynamic_pointer_cast<DeviceUtils>(NativeBridge::FindClass(kClassName));
    return std::shared_ptr<NativeObject>(std::make_shared<UtilsObject>(self));
  }
  return {};
}

}  // namespace platform
