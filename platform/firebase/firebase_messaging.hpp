#pragma once

#include <memory>
#include <string>

#include "platform/native/native_bridge.hpp"

namespace platform {

// Stand-in of the push-messaging wrapper `com.vellmar.plugins.firebase.messaging.
// VMFirebaseMessagingService`: its static text field "receiverObjectName" names the scene
// object it answers; "fetchToken" answers `OnTokenFetchSucceeded` with `token` (or
// `OnTokenFetchFailed` while `fetchFails`) after `tokenSeconds` of real time;
// "clearNotifications" is only recorded. `Push` delivers a message as the service would.
class FirebaseMessaging final : public NativeClass {
 public:
  static constexpr const char* kClassName = "com.vellmar.plugins.firebase.messaging.VMFirebaseMessagingService";
  static constexpr const char* kReceiverObject = "FirebaseMessagingReceiver";

  static std::shared_ptr<FirebaseMessaging> Install();
  static std::shared_ptr<FirebaseMessaging> Installed();

  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override;
  [[nodiscard]] NativeValue GetStaticField(std::string_view field) const override;

  // Sends `messageJson` to the receiver by `OnMessageReceived`, in a later frame.
  static void Push(const std::string& messageJson);

  std::string token = "standin-push-token";
  bool fetchFails = false;
  float tokenSeconds = 0.5f;
};

}  // namespace platform
