#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/native_bridge.hpp"

namespace platform {

// Stand-in of the analytics wrapper class `com.vellmar.sdk.firebase.core.Analytics` (static
// calls): "logEvent" (name, or name and an `android.os.Bundle`), "setUserProperty",
// "setConsent", and the two asynchronous look-ups "getAppInstanceId" and
// "getFirebaseInstallationAuthToken", answered by message to "FirebaseManager"
// (`AppInstanceIdReceived`, `FirebaseInstallationAuthTokenReceived`).
//
// Like the real service before the user has decided, it holds every event until the first
// "setConsent": true sends the held events and every later one, false drops them and every
// later one. What it sent is recorded and, when set, reported to `SetSentHandler`.
class FirebaseAnalytics final : public NativeClass {
 public:
  static constexpr const char* kClassName = "com.vellmar.sdk.firebase.core.Analytics";
  static constexpr const char* kReceiverObject = "FirebaseManager";

  struct Event {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;  // name and text form, in order
  };

  // Registers a fresh stand-in with the bridge and returns it.
  static std::shared_ptr<FirebaseAnalytics> Install();
  // The registered stand-in, or null.
  static std::shared_ptr<FirebaseAnalytics> Installed();

  NativeValue CallStatic(std::string_view method, const NativeArgs& args) override;

  // Scripted answers.
  std::string appInstanceId = "standin-app-instance-id";
  std::string installationToken = "standin-installation-token";

  [[nodiscard]] const std::vector<Event>& Sent() const { return sent_; }
  [[nodiscard]] const std::vector<Event>& Held() const { return held_; }
  [[nodiscard]] int Dropped() const { return dropped_; }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& UserProperties() const { return properties_; }
  // Unset until the first "setConsent".
  [[nodiscard]] const std::vector<bool>& ConsentCalls() const { return consentCalls_; }
  void SetSentHandler(std::function<void(const Event&)> handler) { onSent_ = std::move(handler); }
  // Told of every user property set (name, value).
  void SetPropertyHandler(std::function<void(const std::string&, const std::string&)> handler) { onProperty_ = std::move(handler); }

 private:
  void Log(Event event);
  void Send(Event event);

  std::vector<Event> sent_;
  std::vector<Event> held_;
  std::vector<std::pair<std::string, std::string>> properties_;
  std::vector<bool> consentCalls_;
  int dropped_ = 0;
  std::function<void(const Event&)> onSent_;
  std::function<void(const std::string&, const std::string&)> onProperty_;
};

// The text form of a value crossing the bridge: numbers in their shortest exact form, flags as
// "true"/"false", texts as they are.
[[nodiscard]] std::string ValueText(const NativeValue& value);

}  // namespace platform
