/*
 * Carries push tokens and messages from the native wrapper class to event subscribers.
 * Initialization reads the receiver object's name from the wrapper, attaches the proxy component
 * under that name and only then asks for a token; answers come back through the component to the
 * service. Message data has two sources, a pushed JSON object and the extras of the activity's
 * intent, and both replace the same map, which GetData copies out.
 */
#include "src/monetization/sdk/android_firebase_messaging_service.hpp"

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/core/log.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/json/json_depth.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/framework/native/native_proxy_utility.hpp"
#include "src/monetization/sdk/android_utils.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

using platform::NativeBridge;

void AndroidFirebaseMessagingComponent::Awake() {
  RegisterMessage("OnMessageReceived", [this](std::string_view json) {
    // The inner lambda captures a view, not a copy, so it has to run before this handler returns;
    // a deferred call would need its own string.
    Pass([json](AndroidFirebaseMessagingService& service) { service.OnMessageReceived(json); });
  });
  RegisterMessage("OnTokenFetchSucceeded", [this](std::string_view token) {
    Pass([token](AndroidFirebaseMessagingService& service) { service.OnTokenFetchSucceeded(token); });
  });
  RegisterMessage("OnTokenFetchFailed", [this](std::string_view message) {
    Pass([message](AndroidFirebaseMessagingService& service) { service.OnTokenFetchFailed(message); });
  });
}

void AndroidFirebaseMessagingService::Log(std::string_view what) const { Utils::Log(std::string(ClassName()) + "::" + std::string(what)); }

void AndroidFirebaseMessagingService::Initialize() {
  if (!BeginInitialize()) return;
  // An HMS-only device skips the wrapper and a missing class is only logged. Both still reach
  // Succeed below without setting classOpened_, which ClearNotifications checks before its native
  // call.
  if (!AndroidUtils::IsHmsOnly()) {
    if (!NativeBridge::HasClass(kClassName)) {
      engine::Debug::LogError(std::string(ClassName()) + ": the class " + kClassName + " cannot be opened; no push messages");
    } else {
      classOpened_ = true;
      receiverObjectName_ = platform::TextOf(NativeBridge::GetStaticField(kClassName, kReceiverField).value);
      // Has to be in place before fetchToken, since the token's arrival or failure is reported
      // through this proxy.
      if (auto* proxy = framework::NativeProxyUtility::GetOrAddNativeProxy<AndroidFirebaseMessagingComponent>(receiverObjectName_))
        proxy->Service = self_;
      NativeBridge::CallStatic(kClassName, "fetchToken");
    }
  }
  Succeed();
}

void AndroidFirebaseMessagingService::Deinitialize() {
  if (!receiverObjectName_.empty()) {
    framework::NativeProxyUtility::RemoveNativeProxy<AndroidFirebaseMessagingComponent>(receiverObjectName_);
    // Clearing the name makes a repeated call skip the removal.
    receiverObjectName_.clear();
  }
  classOpened_ = false;
  RunDeinitialize();
}

void AndroidFirebaseMessagingService::OnTokenFetchSucceeded(std::string_view token) {
  Log("OnTokenFetchSucceeded");
  // Stored before anything is signalled, so that a handler sees the new token.
  pushToken_ = std::string(token);
  if (!IsInitialized()) Succeed();
  tokenReceived_.Raise(pushToken_);
}

void AndroidFirebaseMessagingService::OnTokenFetchFailed(std::string_view message) {
  Log("OnTokenFetchFailed");
  Utils::Log(message);
  if (!IsInitialized()) InitializationFailed().Raise();
}

void AndroidFirebaseMessagingService::OnMessageReceived(std::string_view messageJson) {
  Log("OnMessageReceived");
  Utils::Log("Message JSON:\n" + std::string(messageJson));
  const auto message = platform::ParseJsonWithinDepth<nlohmann::json>(messageJson);
  // Returning here leaves the previous message's data in place and raises no event.
  if (!message.is_object()) {
    engine::Debug::LogError(std::string(ClassName()) + ": a pushed message that is not a JSON object (or nests deeper than " +
                            std::to_string(platform::kMaxJsonDepth) + " levels) is ignored");
    return;
  }
  notificationData_.clear();
  for (const auto& [name, value] : message.items()) {
    // Strings are stored without their quotes and other values as JSON text: "x" becomes x, 5
    // becomes 5 and a nested object keeps its braces.
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    Utils::Log("Notification data " + name + " = " + text);
    notificationData_[name] = std::move(text);
  }
  messageReceived_.Raise();
}

std::map<std::string, std::string> AndroidFirebaseMessagingService::GetData() {
  Log("GetData");
  return notificationData_;
}

void AndroidFirebaseMessagingService::ClearNotifications() {
  Log("ClearNotifications");
  if (!classOpened_) return;
  NativeBridge::CallStatic(kClassName, "clearNotifications");
}

void AndroidFirebaseMessagingService::Fetch() {
  try {
    ProcessIntentExtras();
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string(ClassName()) + "::ProcessIntentExtras failed: " + error.what());
  }
}

// Gathers the extras in locals and changes the service's state only after the loop, so an
// exception on the way, which Fetch logs, or an intent without a message id leaves the earlier
// data untouched.
void AndroidFirebaseMessagingService::ProcessIntentExtras() {
  Log("ProcessIntentExtras");
  std::shared_ptr<platform::NativeObject> activity = platform::CurrentActivity();
  std::shared_ptr<platform::NativeObject> extras =
      activity ? platform::ObjectOf(NativeBridge::CallInstance(activity, "getIntentExtras")) : nullptr;
  // Released before the null check so that the early return does not keep the activity handle.
  NativeBridge::Release(activity);
  if (!extras) {
    Utils::Log("Intent extras null");
    return;
  }
  Utils::Log("Intent extras size: " + std::to_string(platform::IntegerOf(NativeBridge::CallInstance(extras, "size"))));
  std::shared_ptr<platform::NativeObject> keySet = platform::ObjectOf(NativeBridge::CallInstance(extras, "keySet"));
  std::shared_ptr<platform::NativeObject> keys = keySet ? platform::ObjectOf(NativeBridge::CallInstance(keySet, "toArray")) : nullptr;
  const long long count = keys ? platform::IntegerOf(NativeBridge::CallInstance(keys, "length")) : 0;
  std::string messageId;
  std::map<std::string, std::string> collected;
  for (long long i = 0; i < count; ++i) {
    const std::string key = platform::TextOf(NativeBridge::CallInstance(keys, "get", {i}));
    std::shared_ptr<platform::NativeObject> value = platform::ObjectOf(NativeBridge::CallInstance(extras, "get", {key}));
    // An extra whose value is null becomes empty text; for the message id that means the same as
    // having none.
    const std::string text = value ? platform::TextOf(NativeBridge::CallInstance(value, "toString")) : std::string();
    NativeBridge::Release(value);
    Utils::Log("Intent extras " + key + " = " + text);
    if (key == kMessageIdKey) messageId = text;
    // A match at position 0 is a starts-with test. The key keeps its prefix in the map, and keys
    // without it are not collected.
    if (key.rfind(kDataPrefix, 0) == 0) collected[key] = text;
  }
  for (auto* handle : {&keys, &keySet, &extras}) NativeBridge::Release(*handle);
  if (messageId.empty()) return;
  Utils::Log("Intent extras contain message, storing data");
  notificationData_ = std::move(collected);
  // The insert succeeds only the first time an id is seen, so fetching the same intent twice
  // stores its data again but raises one event.
  if (processedNotifications_.insert(messageId).second) {
    Utils::Log("Intent extras contain new message, sending event");
    messageReceived_.Raise();
  }
}

}  // namespace sdk
