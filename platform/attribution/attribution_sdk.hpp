#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the attribution SDK. The application starts it with its developer key, its
// application id and the name of the scene object that receives its callbacks; once started,
// the SDK answers the install's conversion data by message to that object
// ("onConversionDataSuccess" with a JSON dictionary, or "onConversionDataFail" with an error),
// after `conversionSeconds` of real time, as scripted (`conversionData` unset and
// `conversionFails` false: it never answers). Every call is recorded. One per engine.
class AttributionSdk final : public engine::EngineModule {
 public:
  explicit AttributionSdk(engine::Engine&) {}
  static AttributionSdk& Of(engine::Engine& engine) { return engine.GetModule<AttributionSdk>(); }

  // Scripted answers.
  std::optional<std::string> conversionData = std::string(R"({"af_status":"Organic"})");
  bool conversionFails = false;
  float conversionSeconds = 1.0f;
  std::string sdkId = "standin-attribution-id";

  void InitSdk(const std::string& devKey, const std::string& appId, const std::string& receiverObject);
  void SetCustomerUserId(const std::string& userId);
  // Anonymised mode: nothing that identifies the user is collected.
  void AnonymizeUser(bool anonymize);
  void StartSdk();
  void UpdateServerUninstallToken(const std::string& token);
  void SetAdditionalData(const std::map<std::string, std::string>& data);
  [[nodiscard]] std::string GetAppsFlyerId() const { return sdkId; }
  // Records the call and answers the store link generated ("onOpenStoreLinkGenerated").
  void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                             const std::map<std::string, std::string>& parameters, const std::string& receiverObject);

  // A callback's text as a dictionary of texts: a JSON object's members with their text forms;
  // empty for anything else.
  [[nodiscard]] static std::map<std::string, std::string> CallbackStringToDictionary(const std::string& text);

  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }
  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] bool Anonymized() const { return anonymized_; }
  [[nodiscard]] const std::string& CustomerUserId() const { return customerUserId_; }
  [[nodiscard]] const std::string& UninstallToken() const { return uninstallToken_; }
  [[nodiscard]] const std::map<std::string, std::string>& AdditionalData() const { return additionalData_; }

 private:
  std::vector<std::string> calls_;
  std::string receiver_;
  std::string customerUserId_;
  std::string uninstallToken_;
  std::map<std::string, std::string> additionalData_;
  bool started_ = false;
  bool anonymized_ = false;
};

}  // namespace platform
