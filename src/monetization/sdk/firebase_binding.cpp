/*
 * Forwards analytics calls to static methods of a Java class and receives the two values that come
 * back later. The request functions return nothing; answers arrive as messages to the manager
 * component, whose handlers are registered in Awake and store them in static strings. Events,
 * properties and consent are dropped where IsHmsOnly is true, while both requests are sent
 * regardless.
 */
#include "src/monetization/sdk/firebase_binding.hpp"

#include "engine/core/facades.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/android_utils.hpp"

namespace sdk {

std::string FirebaseManager::AppInstanceId;
std::string FirebaseManager::FirebaseInstallationAuthToken;
engine::Event<const std::string&> FirebaseManager::FirebaseAuthTokenReceived{"FirebaseManager.FirebaseAuthTokenReceived"};

void FirebaseBinding::LogEvent(std::string_view eventName) {
  if (AndroidUtils::IsHmsOnly()) return;
  platform::NativeBridge::CallStatic(kAnalyticsClass, "logEvent", {std::string(eventName)});
}

void FirebaseBinding::LogEvent(std::string_view eventName, const EventParameters& parameters) {
  if (AndroidUtils::IsHmsOnly()) return;
  // The bundle is a Java object made for this one call, so it is released as soon as the call has
  // returned.
  std::shared_ptr<platform::NativeObject> bundle = AndroidUtils::CreateAndroidBundleFromDictionary(parameters);
  platform::NativeBridge::CallStatic(kAnalyticsClass, "logEvent", {std::string(eventName), bundle});
  platform::NativeBridge::Release(bundle);
}

void FirebaseBinding::LogEventOnce(std::string_view eventName) {
  const std::string key = "event_" + std::string(eventName) + "_tracked";
  if (engine::Settings::GetInt(key, 0) != 0) return;
  // The flag is written before the send, so an event that the device skips, or that throws on the
  // way, is not tried again later.
  engine::Settings::SetInt(key, 1);
  LogEvent(eventName);
}

void FirebaseBinding::SetProperty(std::string_view propertyName, std::string_view propertyValue) {
  if (AndroidUtils::IsHmsOnly()) return;
  platform::NativeBridge::CallStatic(kAnalyticsClass, "setUserProperty", {std::string(propertyName), std::string(propertyValue)});
}

void FirebaseBinding::SetConsent(bool hasConsent) {
  if (AndroidUtils::IsHmsOnly()) return;
  platform::NativeBridge::CallStatic(kAnalyticsClass, "setConsent", {hasConsent});
}

void FirebaseBinding::RequestAppInstanceId() { platform::NativeBridge::CallStatic(kAnalyticsClass, "getAppInstanceId"); }

const std::string& FirebaseBinding::GetAppInstanceId() { return FirebaseManager::AppInstanceId; }

void FirebaseBinding::RequestFirebaseInstallationAuthToken() {
  platform::NativeBridge::CallStatic(kAnalyticsClass, "getFirebaseInstallationAuthToken");
}

void FirebaseManager::Awake() {
  RegisterMessage("AppInstanceIdReceived", [this](std::string_view value) { AppInstanceIdReceived(value); });
  RegisterMessage("FirebaseInstallationAuthTokenReceived",
                  [this](std::string_view value) { FirebaseInstallationAuthTokenReceived(value); });
}

void FirebaseManager::AppInstanceIdReceived(std::string_view value) { AppInstanceId = std::string(value); }

void FirebaseManager::FirebaseInstallationAuthTokenReceived(std::string_view value) {
  FirebaseInstallationAuthToken = std::string(value);
  // The token is stored first, so a listener that reads the static string sees the new value; the
  // argument refers to that same string.
  FirebaseAuthTokenReceived.Raise(FirebaseInstallationAuthToken);
}

void FirebaseManager::ResetForTests() {
  // These members are static and outlive the component, so one test's values and listeners would
  // otherwise reach the next.
  AppInstanceId.clear();
  FirebaseInstallationAuthToken.clear();
  FirebaseAuthTokenReceived.Clear();
}

}  // namespace sdk
