/*
 * Turns a token request into a delayed message to one receiver object through the native bridge,
 * and pushes messages to that same object; the call itself returns an empty value either way.
 */
#include "platform/firebase/firebase_messaging.hpp"

namespace platform {

std::shared_ptr<FirebaseMessaging> FirebaseMessaging::Install() {
  auto messaging = std::make_shared<FirebaseMessaging>();
  NativeBridge::RegisterClass(kClassName, messaging);
  return messaging;
}

std::shared_ptr<FirebaseMessaging> FirebaseMessaging::Installed() {
  return std::dynamic_pointer_cast<FirebaseMessaging>(NativeBridge::FindClass(kClassName));
}

NativeValue FirebaseMessaging::CallStatic(std::string_view method, const NativeArgs&) {
  if (method == "fetchToken") {
    // The outcome is chosen at the call, not when the delay ends, so flipping `fetchFails` later
    // leaves a queued answer as it is.
    if (fetchFails) {
      NativeBridge::SendMessageToObject(kReceiverObject, "OnTokenFetchFailed", "no push service", tokenSeconds);
    } else {
      NativeBridge::SendMessageToObject(kReceiverObject, "OnTokenFetchSucceeded", token, tokenSeconds);
    }
  }
  return {};
}

NativeValue FirebaseMessaging::GetStaticField(std::string_view field) const {
  if (field == "receiverObjectName") return std::string(kReceiverObject);
  return {};
}

void FirebaseMessaging::Push(const std::string& messageJson) {
  NativeBridge::SendMessageToObject(kReceiverObject, "OnMessageReceived", messageJson);
}

}  // namespace platform
