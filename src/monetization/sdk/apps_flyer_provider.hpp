#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace sdk {

// Starts the attribution SDK and turns the install's conversion data into the analytics user
// properties "ad_network" and "campaign" and the stored ad source ("SCSDK_ad_source"). Its
// conversion-data event is one of the gates before ads start; no answer within 10 s of real
// time counts as a failure. Lives on "AppsFlyerProvider" under the SDK root, where the
// attribution SDK delivers its callbacks.
//
// Without analytics consent it starts the SDK in its anonymised mode and gives it neither a
// customer id nor the push token for uninstall measurement: attribution still gates the ads,
// but nothing identifies the user. With consent the messaging service's push token is sent at
// once, or when it arrives.
class AppsFlyerProvider final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AppsFlyerProvider";
  static constexpr float kConversionTimeoutSeconds = 10.0f;

  void Awake() override;

  void Initialize(const std::string& appId, const std::string& devKey);
  void SetConsent(bool hasConsent) { hasGdprConsent_ = hasConsent; }
  void ChangeConsent(bool changeConsent) { hasGdprConsent_ = changeConsent; }
  [[nodiscard]] bool HasConversionData() const { return hasConversionData_; }
  [[nodiscard]] bool HasGdprConsent() const { return hasGdprConsent_; }
  void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                             const std::map<std::string, std::string>& parameters = {});

  // Raised after every conversion-data answer (also the time-out's, and again for late data).
  engine::Event<> ReceivedConversionData{"AppsFlyerProvider.ReceivedConversionData"};

  // The attribution SDK's callbacks.
  void onConversionDataSuccess(std::string_view conversionData);
  void onConversionDataFail(std::string_view error);

 private:
  engine::Routine ConversionTimeout();
  void SendUninstallToken();

  bool hasConversionData_ = false;
  bool hasGdprConsent_ = false;
  engine::SubscriptionId tokenSubscription_ = 0;
};

}  // namespace sdk
