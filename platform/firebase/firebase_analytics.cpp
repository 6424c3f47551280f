/*
 * Records analytics calls that arrive over the native bridge and sorts logged events by consent.
 * Events logged before the first consent answer are held; that answer then sends or drops them,
 * and later events follow the latest answer. Requests for an id or token are answered by a message
 * to the receiver object, not by a return value.
 */
#include "platform/firebase/firebase_analytics.hpp"

#include <charconv>
#include <type_traits>

#include "platform/native/android_objects.hpp"

namespace platform {

// Turns a value into text by its held type: true becomes "true", 12 becomes "12", an object
// becomes its class name and a null object an empty text. The bool case must come before the
// arithmetic one, since bool counts as arithmetic too.
std::string ValueText(const NativeValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<T, bool>) {
          return held ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
          char text[64];
          const auto end = std::to_chars(text, text + sizeof text, held).ptr;
          return std::string(text, end);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<NativeObject>>) {
          return held ? held->ClassName() : std::string();
        } else {
          return {};
        }
      },
      value);
}

std::shared_ptr<FirebaseAnalytics> FirebaseAnalytics::Install() {
  auto analytics = std::make_shared<FirebaseAnalytics>();
  NativeBridge::RegisterClass(kClassName, analytics);
  return analytics;
}

std::shared_ptr<FirebaseAnalytics> FirebaseAnalytics::Installed() {
  return std::dynamic_pointer_cast<FirebaseAnalytics>(NativeBridge::FindClass(kClassName));
}

NativeValue FirebaseAnalytics::CallStatic(std::string_view method, const NativeArgs& args) {
  if (method == "logEvent") {
    Event event{TextOf(ArgAt(args, 0)), {}};
    // A second argument that isn't a bundle leaves the event without parameters; the event is
    // still logged.
    if (const auto bundle = std::dynamic_pointer_cast<AndroidBundle>(ObjectOf(ArgAt(args, 1))))
      for (const auto& [key, value] : bundle->Entries()) event.parameters.emplace_back(key, ValueText(value));
    Log(std::move(event));
  } else if (method == "setUserProperty") {
    properties_.emplace_back(TextOf(ArgAt(args, 0)), TextOf(ArgAt(args, 1)));
    if (onProperty_) onProperty_(properties_.back().first, properties_.back().second);
  } else if (method == "setConsent") {
    const bool consent = FlagOf(ArgAt(args, 0));
    consentCalls_.push_back(consent);
    // The answer is recorded and the held events are taken out before sending, so an event logged
    // from the onSent_ callback follows the new answer and doesn't join the list being walked.
    // With 2 events held, a refusal adds 2 to dropped_.
    std::vector<Event> held = std::move(held_);
    held_.clear();
    if (consent) {
      for (Event& event : held) Send(std::move(event));
    } else {
      dropped_ += static_cast<int>(held.size());
    }
  } else if (method == "getAppInstanceId") {
    NativeBridge::SendMessageToObject(kReceiverObject, "AppInstanceIdReceived", appInstanceId);
  } else if (method == "getFirebaseInstallationAuthToken") {
    NativeBridge::SendMessageToObject(kReceiverObject, "FirebaseInstallationAuthTokenReceived", installationToken);
  }
  return {};
}

// No answer yet means wait, which is different from a refusal: held events can still be sent,
// dropped ones are merely counted.
void FirebaseAnalytics::Log(Event event) {
  if (consentCalls_.empty()) {
    held_.push_back(std::move(event));
  } else if (consentCalls_.back()) {
    Send(std::move(event));
  } else {
    ++dropped_;
  }
}

void FirebaseAnalytics::Send(Event event) {
  // Stored first, so the callback already finds the event in the sent list.
  sent_.push_back(std::move(event));
  if (onSent_) onSent_(sent_.back());
}

}  // namespace platform
