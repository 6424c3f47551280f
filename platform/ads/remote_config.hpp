#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the device's remote-configuration service and of its wrapper class
// `com.vellmar.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig` (registered with the
// native bridge by `Install`). The values are what every fetch answers; the headless player and
// tests write them.
//
// The wrapper: the static "getInstance" gives the wrapper object; on it "initialize" (minimum
// fetch interval in seconds) answers `OnInitializeSucceeded` (or `OnInitializeFailed`), "fetch"
// answers after `fetchSeconds` of real time as scripted: the values as a list
// (`OnFetchSucceeded`, then "getRemoteConfigs" gives a list object with "size" and "get",
// whose elements have the fields "key" and "value"), as JSON (`ConfigJsonReceiver` with a JSON
// object, or `rawJson` as it is when set), or a failure (`OnFetchFailed`). Answers go by
// message to the object "FirebaseRemoteConfig". One per engine.
class RemoteConfig final : public engine::EngineModule {
 public:
  static constexpr const char* kClassName = "com.vellmar.sdk.firebaseremoteconfig.NativeFirebaseRemoteConfig";
  static constexpr const char* kReceiverObject = "FirebaseRemoteConfig";

  enum class Answer { List, Json, Fail };

  explicit RemoteConfig(engine::Engine&) {}
  static RemoteConfig& Of(engine::Engine& engine) { return engine.GetModule<RemoteConfig>(); }

  // Registers the wrapper class with the native bridge (it answers for the current engine).
  static void Install();

  Answer answer = Answer::List;
  bool initializeFails = false;
  float fetchSeconds = 0.3f;
  // Sent as it is by a JSON answer when set (a file the player was given), with the values
  // set here laid over it when it is a JSON object.
  std::optional<std::string> rawJson;

  // Sets a value (replacing one of the same key).
  void Set(std::string key, std::string value);
  // Adds a second entry under a key already set (a broken answer).
  void AddDuplicate(std::string key, std::string value) { entries_.emplace_back(std::move(key), std::move(value)); }
  [[nodiscard]] std::string Get(std::string_view key) const;
  void Clear() { entries_.clear(); }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  // The text a JSON answer carries.
  [[nodiscard]] std::string JsonAnswer() const;

  [[nodiscard]] int Fetches() const { return fetches_; }
  [[nodiscard]] int MinimumFetchInterval() const { return minimumFetchInterval_; }
  void CountFetch() { ++fetches_; }
  void SetMinimumFetchInterval(int seconds) { minimumFetchInterval_ = seconds; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  int fetches_ = 0;
  int minimumFetchInterval_ = -1;
};

}  // namespace platform
