/*
 * Logs the SDK calls as text lines in calls_, keeps the latest value of each setting, and answers
 * by message through the native bridge. InitSdk must come before StartSdk, because the receiver it
 * stores is where the conversion data goes.
 */
#include "platform/attribution/attribution_sdk.hpp"

#include <nlohmann/json.hpp>

#include "platform/json/json_depth.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {

void AttributionSdk::InitSdk(const std::string& devKey, const std::string& appId, const std::string& receiverObject) {
  calls_.push_back("InitSdk " + devKey + " " + appId + " " + receiverObject);
  receiver_ = receiverObject;
}

void AttributionSdk::SetCustomerUserId(const std::string& userId) {
  calls_.push_back("SetCustomerUserId " + userId);
  customerUserId_ = userId;
}

void AttributionSdk::AnonymizeUser(bool anonymize) {
  calls_.push_back(std::string("AnonymizeUser ") + (anonymize ? "true" : "false"));
  anonymized_ = anonymize;
}

void AttributionSdk::StartSdk() {
  // Logged before the check, so a repeated start shows in calls_ but sends no second answer.
  calls_.push_back("StartSdk");
  if (started_) return;
  started_ = true;
  // A failure outranks the data; with neither set, no message is sent.
  if (conversionFails) {
    NativeBridge::SendMessageToObject(receiver_, "onConversionDataFail", "conversion data unavailable", conversionSeconds);
  } else if (conversionData) {
    NativeBridge::SendMessageToObject(receiver_, "onConversionDataSuccess", *conversionData, conversionSeconds);
  }
}

void AttributionSdk::UpdateServerUninstallToken(const std::string& token) {
  calls_.push_back("UpdateServerUninstallToken " + token);
  uninstallToken_ = token;
}

void AttributionSdk::SetAdditionalData(const std::map<std::string, std::string>& data) {
  std::string line = "SetAdditionalData";
  // The map is sorted by key, so the line does not depend on insertion order: b=2 and a=1 give
  // "SetAdditionalData a=1 b=2".
  for (const auto& [key, value] : data) line += " " + key + "=" + value;
  calls_.push_back(std::move(line));
  additionalData_ = data;
}

void AttributionSdk::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                           const std::map<std::string, std::string>& parameters, const std::string& receiverObject) {
  std::string line = "AttributeAndOpenStore " + appId + " " + campaign;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  calls_.push_back(line + " " + receiverObject);
  // This answer goes to the receiver passed in, not to the one from InitSdk.
  NativeBridge::SendMessageToObject(receiverObject, "onOpenStoreLinkGenerated", "market://details?id=" + appId);
}

std::map<std::string, std::string> AttributionSdk::CallbackStringToDictionary(const std::string& text) {
  std::map<std::string, std::string> dictionary;
  const auto parsed = ParseJsonWithinDepth<nlohmann::json>(text);
  // Text that is not a JSON object gives an empty dictionary.
  if (!parsed.is_object()) return dictionary;
  // Strings lose their quotes and other values keep their JSON text: {"a":"x","n":1,"o":null}
  // gives x, 1 and null.
  for (const auto& [key, value] : parsed.items())
    dictionary[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return dictionary;
}

}  // namespace platform
