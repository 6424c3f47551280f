#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

// Static analytics calls into the maker's analytics wrapper class: events, user properties,
// consent, and the asynchronous app-instance id and installation token (answered to
// `FirebaseManager`). Analytics calls are skipped on a device with only the phone maker's
// services; once-events still record their flag.
class FirebaseBinding {
 public:
  static constexpr const char* kAnalyticsClass = "com.vellmar.sdk.firebase.core.Analytics";

  static void LogEvent(std::string_view eventName);
  static void LogEvent(std::string_view eventName, const EventParameters& parameters);
  // Sends the event once per installation ("event_" + name + "_tracked").
  static void LogEventOnce(std::string_view eventName);
  static void SetProperty(std::string_view propertyName, std::string_view propertyValue);
  static void SetConsent(bool hasConsent);
  static void RequestAppInstanceId();
  // None (empty) until the answer has come.
  [[nodiscard]] static const std::string& GetAppInstanceId();
  static void RequestFirebaseInstallationAuthToken();
  // No effect on this platform.
  static void ManualRegisterNotification() {}
};

// Receives the analytics wrapper's answers by message on the object "FirebaseManager".
class FirebaseManager final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "FirebaseManager";

  void Awake() override;
  void AppInstanceIdReceived(std::string_view value);
  void FirebaseInstallationAuthTokenReceived(std::string_view value);
  void RequestFirebaseAuthToken() { FirebaseBinding::RequestFirebaseInstallationAuthToken(); }

  static std::string AppInstanceId;
  static std::string FirebaseInstallationAuthToken;
  static engine::Event<const std::string&> FirebaseAuthTokenReceived;

  static void ResetForTests();
};

}  // namespace sdk
