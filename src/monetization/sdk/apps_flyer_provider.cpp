/*
 * Drives the attribution SDK and passes its install data on to analytics and the settings. Awake
 * registers the message handlers, then Initialize starts the SDK under this object's name and
 * begins the time-out. The answer, or the time-out in its place, sets hasConversionData_ and
 * raises ReceivedConversionData. Consent has to be set before Initialize, which reads it once to
 * choose between anonymous and identified mode.
 */
#include "src/monetization/sdk/apps_flyer_provider.hpp"

#include "engine/core/facades.hpp"
#include "platform/attribution/attribution_sdk.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"
#include "src/monetization/sdk/firebase_services.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

namespace {
platform::AttributionSdk& Attribution() { return platform::AttributionSdk::Of(engine::Engine::Current()); }
}  // namespace

void AppsFlyerProvider::Awake() {
  RegisterMessage("onConversionDataSuccess", [this](std::string_view data) { onConversionDataSuccess(data); });
  RegisterMessage("onConversionDataFail", [this](std::string_view error) { onConversionDataFail(error); });
  // These callbacks are only logged. Each handler holds its own copy of the prefix, since the
  // loop's string is gone when a message arrives.
  for (const char* name : {"onAppOpenAttribution", "onAppOpenAttributionFailure", "onInviteLinkGenerated",
                           "onInviteLinkGeneratedFailure", "onOpenStoreLinkGenerated"}) {
    const std::string prefix = std::string(name) + ": ";
    RegisterMessage(name, [prefix](std::string_view argument) { Utils::Log(prefix + std::string(argument)); });
  }
}

void AppsFlyerProvider::Initialize(const std::string& appId, const std::string& devKey) {
  Utils::Log("START APPS FLYER INITIALIZE ");
  platform::AttributionSdk& attribution = Attribution();
  attribution.InitSdk(devKey, appId, kObjectName);
  // Anonymity or the customer id is settled before StartSdk, so the SDK starts with it already in
  // force. An empty instance id is not passed on.
  if (!hasGdprConsent_) {
    attribution.AnonymizeUser(true);
  } else if (const std::string& instanceId = FirebaseBinding::GetAppInstanceId(); !instanceId.empty()) {
    attribution.SetCustomerUserId(instanceId);
  }
  attribution.StartSdk();
  StartRoutine(ConversionTimeout());
  SendUninstallToken();
  Utils::Log("END APPS FLYER INITIALIZE ");
}

void AppsFlyerProvider::SendUninstallToken() {
  if (!hasGdprConsent_) return;
  IFirebaseMessagingService* messaging = SCSDK::FirebaseMessaging();
  if (messaging == nullptr) return;
  if (!messaging->PushToken().empty()) {
    Attribution().UpdateServerUninstallToken(messaging->PushToken());
    return;
  }
  // The token is not there yet, so the first one to arrive is sent and the subscription then
  // removes itself; later tokens are not forwarded from here.
  tokenSubscription_ = messaging->TokenReceived().Add(this, [this, messaging](const std::string& token) {
    messaging->TokenReceived().Remove(tokenSubscription_);
    tokenSubscription_ = 0;
    Attribution().UpdateServerUninstallToken(token);
  });
}

engine::Routine AppsFlyerProvider::ConversionTimeout() {
  co_await engine::WaitForSecondsRealtime{kConversionTimeoutSeconds};
  // Does nothing when an answer has already come. A success arriving after the time-out is still
  // processed and replaces "unknown" if it carries a status.
  if (!hasConversionData_) onConversionDataFail("timeout");
}

void AppsFlyerProvider::onConversionDataSuccess(std::string_view conversionData) {
  const auto data = platform::AttributionSdk::CallbackStringToDictionary(std::string(conversionData));
  if (const auto status = data.find("af_status"); status != data.end()) {
    const auto source = data.find("media_source");
    // "Non-organic" with media_source "x" gives "x"; any other status, or a missing source, gives
    // "organic". Without af_status, both the property and the stored source stay as they were.
    const std::string adSource = status->second == "Non-organic" && source != data.end() ? source->second : "organic";
    FirebaseBinding::SetProperty("ad_network", adSource);
    engine::Settings::SetString("SCSDK_ad_source", adSource);
  }
  if (const auto campaign = data.find("campaign"); campaign != data.end()) FirebaseBinding::SetProperty("campaign", campaign->second);
  // Set before the event so that listeners asking HasConversionData see true.
  hasConversionData_ = true;
  ReceivedConversionData.Raise();
}

void AppsFlyerProvider::onConversionDataFail(std::string_view) {
  // The stored "SCSDK_ad_source" is left alone, so a value from an earlier run survives a failure.
  // The flag below means that an answer came, not that it was a good one.
  FirebaseBinding::SetProperty("ad_network", "unknown");
  hasConversionData_ = true;
  ReceivedConversionData.Raise();
}

void AppsFlyerProvider::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                              const std::map<std::string, std::string>& parameters) {
  Attribution().AttributeAndOpenStore(appId, campaign, parameters, kObjectName);
}

}  // namespace sdk
