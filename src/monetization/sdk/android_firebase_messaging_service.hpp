#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "src/monetization/sdk/firebase_services.hpp"

namespace sdk {

class AndroidFirebaseMessagingService;

// The named proxy the messaging wrapper answers by message: the token fetch's two answers and
// every pushed message, handed to its service while the service lives.
class AndroidFirebaseMessagingComponent final : public engine::Component {
 public:
  void Awake() override;
  std::weak_ptr<AndroidFirebaseMessagingService*> Service;

 private:
  template <typename Answer>
  void Pass(Answer answer) const {
    if (const auto service = Service.lock()) answer(**service);
  }
};

// Push messaging through the maker's wrapper class: the push token (fetched at start), the
// data of the latest message (pushed while running, or carried by the intent that opened the
// application, once per message id). Skipped on a device with only the phone maker's
// services. A wrapper class that cannot be opened, or an activity call that fails, is logged
// and does nothing; a malformed pushed message is logged and changes nothing.
class AndroidFirebaseMessagingService final : public IFirebaseMessagingService, public FirebaseServiceLifeCycle {
 public:
  static constexpr const char* kTypeName = "Vellmar.SCSDK.Firebase.AndroidFirebaseMessagingService";
  static constexpr const char* kClassName = "com.vellmar.plugins.firebase.messaging.VMFirebaseMessagingService";
  static constexpr const char* kReceiverField = "receiverObjectName";
  static constexpr const char* kMessageIdKey = "google.message_id";
  static constexpr std::string_view kDataPrefix = "vellmar.";

  AndroidFirebaseMessagingService() : FirebaseServiceLifeCycle("AndroidFirebaseMessagingService") {}

  void Initialize() override;
  void Deinitialize() override;

  engine::Event<>& MessageReceived() override { return messageReceived_; }
  engine::Event<const std::string&>& TokenReceived() override { return tokenReceived_; }
  [[nodiscard]] bool HasData() const override { return !notificationData_.empty(); }
  [[nodiscard]] const std::string& PushToken() const override { return pushToken_; }
  [[nodiscard]] std::map<std::string, std::string> GetData() override;
  void ClearNotifications() override;
  // Reads the opening intent's extras.
  void Fetch() override;

  // The wrapper's answers (through the proxy).
  void OnMessageReceived(std::string_view messageJson);
  void OnTokenFetchSucceeded(std::string_view token);
  void OnTokenFetchFailed(std::string_view message);

  [[nodiscard]] const std::string& ReceiverObjectName() const { return receiverObjectName_; }

 private:
  void Log(std::string_view what) const;
  void ProcessIntentExtras();

  // The proxy's link to this service; it ends with the service.
  std::shared_ptr<AndroidFirebaseMessagingService*> self_ = std::make_shared<AndroidFirebaseMessagingService*>(this);
  std::string pushToken_;
  std::string receiverObjectName_;
  bool classOpened_ = false;
  std::map<std::string, std::string> notificationData_;
  std::set<std::string> processedNotifications_;
  engine::Event<> messageReceived_{"AndroidFirebaseMessagingService.MessageReceived"};
  engine::Event<const std::string&> tokenReceived_{"AndroidFirebaseMessagingService.TokenReceived"};
};

}  // namespace sdk
