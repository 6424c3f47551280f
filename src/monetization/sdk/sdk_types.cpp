#include "src/monetization/sdk/sdk_types.hpp"

#include "src/monetization/sdk/android_firebase_crashlytics_service.hpp"
#include "src/monetization/sdk/android_firebase_messaging_service.hpp"

namespace sdk {

void RegisterSdkTypes(framework::TypeRegistry& registry) {
  registry.RegisterInterface<IFirebaseCrashlyticsService>(IFirebaseCrashlyticsService::kTypeName)
      .Base<framework::ICoreService>()
      .Base<framework::IAsyncCoreService>();
  registry.RegisterInterface<IFirebaseMessagingService>(IFirebaseMessagingService::kTypeName)
      .Base<framework::ICoreService>()
      .Base<framework::IAsyncCoreService>();
  registry.Register<AndroidFirebaseCrashlyticsService>(AndroidFirebaseCrashlyticsService::kTypeName).Base<IFirebaseCrashlyticsService>();
  registry.Register<AndroidFirebaseMessagingService>(AndroidFirebaseMessagingService::kTypeName).Base<IFirebaseMessagingService>();
}

}  // namespace sdk
