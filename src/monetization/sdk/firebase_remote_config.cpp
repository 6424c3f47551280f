/*
 * Fetches a flat map of texts through a Java wrapper object and announces the outcome by events.
 * Awake sets the instance that the static functions go through and registers the wrapper's
 * callbacks, so it has to run before Initialize can reach the wrapper. Values arrive either as a
 * Java list or as one JSON text; both are gathered in a separate map that replaces the live one
 * only when complete, so readers keep the former values after a failure. The end of a fetch sets
 * the static flags before raising its event, so listeners already see the new state.
 */
#include "src/monetization/sdk/firebase_remote_config.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "platform/json/json_depth.hpp"
#include "platform/native/native_bridge.hpp"
#include "src/monetization/sdk/android_utils.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

engine::Ref<FirebaseRemoteConfig> FirebaseRemoteConfig::instance_;
bool FirebaseRemoteConfig::firebaseConfigInitialized_ = false;
bool FirebaseRemoteConfig::firebaseConfigReady_ = false;
bool FirebaseRemoteConfig::firebaseConfigFetched_ = false;
engine::Event<> FirebaseRemoteConfig::FirebaseRemoteConfigInitializedSuccessfulEvent{"FirebaseRemoteConfigInitializedSuccessfulEvent"};
engine::Event<> FirebaseRemoteConfig::FirebaseRemoteConfigInitializedFailEvent{"FirebaseRemoteConfigInitializedFailEvent"};
engine::Event<> FirebaseRemoteConfig::FirebaseRemoteConfigFetchedSuccessfulEvent{"FirebaseRemoteConfigFetchedSuccessfulEvent"};
engine::Event<> FirebaseRemoteConfig::FirebaseRemoteConfigForceFetchedSuccessfulEvent{
    "FirebaseRemoteConfigForceFetchedSuccessfulEvent"};
engine::Event<> FirebaseRemoteConfig::FirebaseRemoteConfigFetchedFailEvent{"FirebaseRemoteConfigFetchedFailEvent"};

namespace {
constexpr int kMinimumFetchInterval = 3600;

// A JSON value's text form: texts as they are, true/false as "True"/"False", numbers and
// containers as written.
std::string JsonText(const nlohmann::json& value) {
  // Texts are taken out before dump, which would add quotes and escapes. Of the rest, 3600 becomes
  // "3600" and [1, 2] becomes "[1,2]".
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // Without this line dump would give the word null; as empty text the key reads the same as an
  // absent one.
  if (value.is_null()) return {};
  return value.dump();
}
}  // namespace

void FirebaseRemoteConfig::Awake() {
  instance_ = this;
  // Some outcomes have two message names, and both lead to the same handler.
  RegisterMessage("OnInitializeSucceeded", [this](std::string_view) { OnInitializeSucceeded(); });
  RegisterMessage("ConfigInitialized", [this](std::string_view) { OnInitializeSucceeded(); });
  RegisterMessage("OnInitializeFailed", [this](std::string_view) { OnInitializeFailed(); });
  RegisterMessage("OnFetchFailed", [this](std::string_view) { OnFetchFailed(); });
  RegisterMessage("ConfigLoadFailed", [this](std::string_view) { OnFetchFailed(); });
  RegisterMessage("OnFetchSucceeded", [this](std::string_view) { OnFetchSucceeded(); });
  RegisterMessage("OnForceFetchSucceeded", [this](std::string_view) { OnForceFetchSucceeded(); });
  RegisterMessage("ConfigJsonReceiver", [this](std::string_view json) { ConfigJsonReceiver(json); });
}

void FirebaseRemoteConfig::OnDestroy() {
  platform::NativeBridge::Release(remoteConfigJava_);
  // A later component's Awake may have taken over the instance, and that one must stay registered.
  if (instance_.Get() == this) instance_.Reset();
}

void FirebaseRemoteConfig::Initialize() {
  // Set even when no component is live, so the flag records that initialisation was asked for, not
  // that the wrapper has answered.
  firebaseConfigInitialized_ = true;
  if (FirebaseRemoteConfig* self = instance_.Get()) self->InitializeWrapper(kMinimumFetchInterval);
}

void FirebaseRemoteConfig::TestMode() {
  // Passes 0 in place of 3600 and, unlike Initialize, leaves the initialised flag as it was.
  if (FirebaseRemoteConfig* self = instance_.Get()) self->InitializeWrapper(0);
}

void FirebaseRemoteConfig::InitializeWrapper(int minimumFetchInterval) {
  // No remote values ever come on such a device: the fetch counts as failed at once, so nothing
  // that waits for it waits for ever.
  if (AndroidUtils::IsHmsOnly()) {
    Utils::Log("FirebaseRemoteConfig: only the phone maker's services, no remote values");
    FetchFailed();
    return;
  }
  if (!platform::NativeBridge::HasClass(kWrapperClass)) {
    engine::Debug::LogError(std::string("Firebase Remote Config failed to load ") + kWrapperClass + " class");
    FetchFailed();
    return;
  }
  // Initialisation can run more than once, so the object of an earlier call is released before the
  // member is overwritten.
  platform::NativeBridge::Release(remoteConfigJava_);
  remoteConfigJava_ = platform::ObjectOf(platform::NativeBridge::CallStatic(kWrapperClass, "getInstance").value);
  platform::NativeBridge::CallInstance(remoteConfigJava_, "initialize", {minimumFetchInterval});
}

void FirebaseRemoteConfig::FetchFirebaseRemoteConfig() {
  if (AndroidUtils::IsHmsOnly()) return;
  FirebaseRemoteConfig* self = instance_.Get();
  // Without a live component or a wrapper object nothing is sent and no failure event is raised
  // from here, so a caller should not wait for an outcome before initialisation.
  if (self && self->remoteConfigJava_) platform::NativeBridge::CallInstance(self->remoteConfigJava_, "fetch");
}

std::string FirebaseRemoteConfig::GetValueForKey(std::string_view key) {
  FirebaseRemoteConfig* self = instance_.Get();
  if (!self) return {};
  // The map's transparent comparison lets the view be looked up without building a string. A
  // missing key and a key stored with empty text look the same to the caller.
  const auto found = self->remoteConfigs_.find(key);
  return found == self->remoteConfigs_.end() ? std::string() : found->second;
}

bool FirebaseRemoteConfig::CopyValues() {
  std::shared_ptr<platform::NativeObject> list = platform::ObjectOf(platform::NativeBridge::CallInstance(remoteConfigJava_, "getRemoteConfigs"));
  if (!list) {
    Utils::Log("FirebaseRemoteConfig::CopyValues no list");
    return false;
  }
  const long long size = platform::IntegerOf(platform::NativeBridge::CallInstance(list, "size"));
  std::map<std::string, std::string, std::less<>> values;
  // One missing element or repeated key rejects the whole list. With the keys a, b, a the third
  // emplace inserts nothing, `ok` turns false, the loop ends and the live map is untouched.
  bool ok = true;
  for (long long i = 0; i < size && ok; ++i) {
    std::shared_ptr<platform::NativeObject> element = platform::ObjectOf(platform::NativeBridge::CallInstance(list, "get", {static_cast<int>(i)}));
    if (!element) {
      ok = false;
      break;
    }
    std::string key = platform::TextOf(element->GetField("key"));
    if (!values.emplace(key, platform::TextOf(element->GetField("value"))).second) {
      engine::Debug::LogError("FirebaseRemoteConfig: the key '" + key + "' arrived twice; the previous values are kept");
      ok = false;
    }
    // The repeated-key path comes through here too, since it clears `ok` instead of breaking out,
    // so its element is also released.
    platform::NativeBridge::Release(element);
  }
  platform::NativeBridge::Release(list);
  if (ok) remoteConfigs_ = std::move(values);
  return ok;
}

void FirebaseRemoteConfig::OnFetchSucceeded() {
  if (!CopyValues()) {
    FetchFailed();
    return;
  }
  FetchSucceeded();
}

void FirebaseRemoteConfig::OnForceFetchSucceeded() {
  if (!CopyValues()) {
    FetchFailed();
    return;
  }
  // Sets the same flags as FetchSucceeded but raises the forced-fetch event instead, so listeners
  // to the ordinary success event are not called.
  firebaseConfigReady_ = true;
  firebaseConfigFetched_ = true;
  FirebaseRemoteConfigForceFetchedSuccessfulEvent.Raise();
}

void FirebaseRemoteConfig::ConfigJsonReceiver(std::string_view json) {
  // An empty message leaves the current map alone and still counts as a successful fetch.
  if (!json.empty()) {
    // Depth is checked on the raw text, before a tree is built, because dump in JsonText recurses
    // with each nested level and could otherwise exhaust the stack.
    if (platform::JsonNestsTooDeep(json)) {
      engine::Debug::LogError("FirebaseRemoteConfig: the remote values are nested deeper than " +
                              std::to_string(platform::kMaxJsonDepth) + " levels; the previous values are kept");
      FetchFailed();
      return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the same test as an array or a number.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
      engine::Debug::LogError("FirebaseRemoteConfig: the remote values are not a JSON object; the previous values are kept");
      FetchFailed();
      return;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : parsed.items()) values[key] = JsonText(value);
    remoteConfigs_ = std::move(values);
  }
  FetchSucceeded();
}

void FirebaseRemoteConfig::FetchSucceeded() {
  firebaseConfigReady_ = true;
  firebaseConfigFetched_ = true;
  FirebaseRemoteConfigFetchedSuccessfulEvent.Raise();
}

void FirebaseRemoteConfig::FetchFailed() {
  // Fetched means that a fetch has ended, not that it worked. The ready flag is left alone: it
  // stays false if nothing has succeeded yet, and stays true after an earlier success, whose
  // values are still held.
  firebaseConfigFetched_ = true;
  FirebaseRemoteConfigFetchedFailEvent.Raise();
}

void FirebaseRemoteConfig::ResetForTests() {
  instance_.Reset();
  firebaseConfigInitialized_ = false;
  firebaseConfigReady_ = false;
  firebaseConfigFetched_ = false;
  FirebaseRemoteConfigInitializedSuccessfulEvent.Clear();
  FirebaseRemoteConfigInitializedFailEvent.Clear();
  FirebaseRemoteConfigFetchedSuccessfulEvent.Clear();
  FirebaseRemoteConfigForceFetchedSuccessfulEvent.Clear();
  FirebaseRemoteConfigFetchedFailEvent.Clear();
}

}  // namespace sdk
