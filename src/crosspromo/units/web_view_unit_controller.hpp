#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/native/native_proxy_utility.hpp"

namespace crosspromo {

// A callback object of a native web view: each notice arrives as a message, by method name,
// carrying the ad's identifier. It is logged as "[CP] Managed - <method> `<identifier>`" and
// handed to the unit's controller while one is attached.
template <typename Controller>
class WebViewNoticeReceiver : public engine::Component {
 public:
  Controller* controller = nullptr;

 protected:
  using Notice = void (*)(Controller&, const std::string& id);

  void Route(const char* method, Notice notice) {
    RegisterMessage(method, [this, method, notice](std::string_view argument) {
      const std::string id(argument);
      framework::Log::InfoFormat(std::string("[CP] Managed - ") + method + " `{0}`", id);
      if (controller != nullptr) notice(*controller, id);
    });
  }
};

// The part the banner and interstitial controllers share: the live instance (the static entry
// `OnAndroidAdEventReceived` reaches it), and the named callback object (`Receiver`, made
// through `NativeProxyUtility` at `Initialize` and removed at `Deinitialize`). `Derived`
// names its unit in `kUnitName` and dispatches the events in `HandleAdEvent`.
template <typename Derived, typename Receiver>
class WebViewUnitController : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  // The live controller between `Initialize` and `Deinitialize`.
  static inline Derived* instance = nullptr;

  // The native callback entry (`AdAction`).
  static void OnAndroidAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (instance == nullptr) {
      framework::Log::Error(std::string("[CP] ") + Derived::kUnitName + " event received, but the controller is not set!");
      return;
    }
    instance->HandleAdEvent(adId, eventId, data);
  }

  void Initialize() override {
    instance = static_cast<Derived*>(this);
    Receiver* receiver = framework::NativeProxyUtility::GetOrAddNativeProxy<Receiver>(Receiver::kObjectName);
    receiver->controller = static_cast<Derived*>(this);
    receiver_ = receiver;
  }

  void Deinitialize() override {
    if (instance == this) instance = nullptr;
    if (Receiver* receiver = receiver_.Get()) receiver->controller = nullptr;
    framework::NativeProxyUtility::RemoveNativeProxy<Receiver>(Receiver::kObjectName);
    receiver_ = nullptr;
  }

 private:
  engine::Ref<Receiver> receiver_;
};

}  // namespace crosspromo
