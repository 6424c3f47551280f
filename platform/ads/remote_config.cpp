/*
 * Answers calls to the wrapper class that come through the native bridge, using the values held by
 * the engine's RemoteConfig. Install registers the class, getInstance gives its one wrapper, and
 * the wrapper looks up the current engine at each call, so it holds no pointer to an engine. A
 * fetch returns nothing itself: the outcome is sent as a message, and after a List answer the
 * values are read through getRemoteConfigs.
 */
#include "platform/ads/remote_config.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/json/json_depth.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {

namespace {

class ConfigEntry final : public NativeObject {
 public:
  ConfigEntry(std::string key, std::string value) : key_(std::move(key)), value_(std::move(value)) {}
  [[nodiscard]] std::string ClassName() const override { return "com.vellmar.sdk.firebaseremoteconfig.RemoteConfigValue"; }
  NativeValue Call(std::string_view, const NativeArgs&) override { return {}; }
  [[nodiscard]] NativeValue GetField(std::string_view field) const override {
    if (field == "key") return key_;
    if (field == "value") return value_;
    return {};
  }

 private:
  std::string key_;
  std::string value_;
};

// Holds its own copy of the entries, so the size and elements stay the same when RemoteConfig
// changes while a caller walks the list.
class ConfigList final : public NativeObject {
 public:
  explicit ConfigList(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}
  [[nodiscard]] std::string ClassName() const override { return "java.util.List"; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    if (method == "size") return static_cast<int>(entries_.size());
    if (method == "get") {
      const long long index = IntegerOf(ArgAt(args, 0));
      // An index outside the list gives an empty value, as index 2 does in a list of two.
      if (index < 0 || index >= static_cast<long long>(entries_.size())) return {};
      const auto& [key, value] = entries_[static_cast<std::size_t>(index)];
      return std::shared_ptr<NativeObject>(std::make_shared<ConfigEntry>(key, value));
    }
    return {};
  }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

RemoteConfig* Current() {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  return engine ? &RemoteConfig::Of(*engine) : nullptr;
}

class Wrapper final : public NativeObject {
 public:
  [[nodiscard]] std::string ClassName() const override { return RemoteConfig::kClassName; }
  NativeValue Call(std::string_view method, const NativeArgs& args) override {
    RemoteConfig* config = Current();
    if (!config) return {};
    if (method == "initialize") {
      config->SetMinimumFetchInterval(static_cast<int>(IntegerOf(ArgAt(args, 0))));
      NativeBridge::SendMessageToObject(RemoteConfig::kReceiverObject,
                                        config->initializeFails ? "OnInitializeFailed" : "OnInitializeSucceeded");
    } else if (method == "fetch") {
      // Counted before the answer is chosen, so failed fetches count too.
      config->CountFetch();
      switch (config->answer) {
        case RemoteConfig::Answer::List:
          // No values travel with this message: getRemoteConfigs reads the entries as they are
          // when it is called, whereas the text of a Json answer is composed now, before its
          // delay.
          NativeBridge::SendMessageToObject(RemoteConfig::kReceiverObject, "OnFetchSucceeded", {}, config->fetchSeconds);
          break;
        case RemoteConfig::Answer::Json:
          NativeBridge::SendMessageToObject(RemoteConfig::kReceiverObject, "ConfigJsonReceiver", config->JsonAnswer(),
                                            config->fetchSeconds);
          break;
        case RemoteConfig::Answer::Fail:
          NativeBridge::SendMessageToObject(RemoteConfig::kReceiverObject, "OnFetchFailed", {}, config->fetchSeconds);
          break;
      }
    } else if (method == "getRemoteConfigs") {
      return std::shared_ptr<NativeObject>(std::make_shared<ConfigList>(config->Entries()));
    }
    return {};
  }
};

class WrapperClass final : public NativeClass {
 public:
  NativeValue CallStatic(std::string_view method, const NativeArgs&) override {
    if (method == "getInstance") return std::shared_ptr<NativeObject>(wrapper_);
    return {};
  }

 private:
  std::shared_ptr<Wrapper> wrapper_ = std::make_shared<Wrapper>();
};

}  // namespace

void RemoteConfig::Install() { NativeBridge::RegisterClass(kClassName, std::make_shared<WrapperClass>()); }

// Only the first entry of the key is changed; ones added by AddDuplicate stay.
void RemoteConfig::Set(std::string key, std::string value) {
  for (auto& [name, held] : entries_) {
    if (name == key) {
      held = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

std::string RemoteConfig::Get(std::string_view key) const {
  for (const auto& [name, value] : entries_)
    if (name == key) return value;
  return {};
}

// Entries are written in order as JSON strings, so the last duplicate wins here, while Get gives
// the first: with a=1 and then a duplicate a=2, Get returns 1 and the text is {"a":"2"}. A key
// already in rawJson keeps its position and takes the new value, so {"b":1,"c":2} with b=5 becomes
// {"b":"5","c":2}.
std::string RemoteConfig::JsonAnswer() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (rawJson) {
    nlohmann::ordered_json parsed = ParseJsonWithinDepth<nlohmann::ordered_json>(*rawJson);
    // The entries are left out in this case, as there is no object to lay them over.
    if (!parsed.is_object()) return *rawJson;  // malformed or nested too deep: passed on as it is
    object = std::move(parsed);
  }
  for (const auto& [key, value] : entries_) object[key] = value;
  return object.dump();
}

}  // namespace platform
