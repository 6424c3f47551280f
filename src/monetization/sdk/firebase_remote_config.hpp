#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "platform/native/native_value.hpp"

namespace sdk {

// The remote configuration: a flat map of texts fetched through the maker's wrapper class,
// which answers by message to this component's object, "FirebaseRemoteConfig" (a child of the
// SDK root). Readers use `GetValueForKey` (remote only) or `SCSDK::GetParameter` (remote, else
// local); the events tell when values arrived or a fetch failed.
//
// A copy that meets a repeated key, and JSON that is not an object, keep the previous map and
// count as a failed fetch; a wrapper class that cannot be opened is logged and counts as a
// failed fetch, so whoever waits for a fetch to end is released.
class FirebaseRemoteConfig final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "FirebaseRemoteConfig";
  static constexpr const char* kWrapperClass = "com.vellmar.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";

  void Awake() override;
  void OnDestroy() override;

  // Sets `FirebaseConfigInitialized` and initialises the wrapper with a minimum fetch
  // interval of 3600 s.
  static void Initialize();
  static void TestMode();
  static void FetchFirebaseRemoteConfig();
  // The fetched value, or the empty text.
  [[nodiscard]] static std::string GetValueForKey(std::string_view key);

  [[nodiscard]] static bool FirebaseConfigReady() { return firebaseConfigReady_; }
  [[nodiscard]] static bool FirebaseConfigFetched() { return firebaseConfigFetched_; }
  [[nodiscard]] static bool FirebaseConfigInitialized() { return firebaseConfigInitialized_; }
  [[nodiscard]] static FirebaseRemoteConfig* Instance() { return instance_.Get(); }

  static engine::Event<> FirebaseRemoteConfigInitializedSuccessfulEvent;
  static engine::Event<> FirebaseRemoteConfigInitializedFailEvent;
  static engine::Event<> FirebaseRemoteConfigFetchedSuccessfulEvent;
  static engine::Event<> FirebaseRemoteConfigForceFetchedSuccessfulEvent;
  static engine::Event<> FirebaseRemoteConfigFetchedFailEvent;

  // The wrapper's callbacks.
  void OnInitializeSucceeded() { FirebaseRemoteConfigInitializedSuccessfulEvent.Raise(); }
  void OnInitializeFailed() { FetchFailed(); }
  void OnFetchFailed() { FetchFailed(); }
  void OnFetchSucceeded();
  void OnForceFetchSucceeded();
  void ConfigJsonReceiver(std::string_view json);

  [[nodiscard]] std::size_t Count() const { return remoteConfigs_.size(); }

  static void ResetForTests();

 private:
  void InitializeWrapper(int minimumFetchInterval);
  // Replaces the map with the wrapper's list; false (map unchanged) when the copy fails.
  bool CopyValues();
  static void FetchSucceeded();
  static void FetchFailed();

  std::shared_ptr<platform::NativeObject> remoteConfigJava_;
  std::map<std::string, std::string, std::less<>> remoteConfigs_;

  static engine::Ref<FirebaseRemoteConfig> instance_;
  static bool firebaseConfigInitialized_;
  static bool firebaseConfigReady_;
  static bool firebaseConfigFetched_;
};

}  // namespace sdk
