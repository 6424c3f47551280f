#include "src/monetization/sdk/sdk_types.hpp"

#include "src/monetization/sdk/android_firebase_crashlytics_service.hpp"
#include "src/monetization/sdk/android_firebase_messaging_service.hpp"

namespace sdk {

void RegisterSdkTypes(framework::TypeRegistry& registry) {
  // The interfaces are how the SDK looks the services up; the service base sits on the concrete
  // classes, so the facade finds them as concrete core services (an unkeyed service interface
  // would be reported and left out).
  registry.RegisterInterface<IFirebaseCrashlyticsService>(IFirebaseCrashlyticsService::kTypeName)
      .Base<framework::IAsyncCoreService>();
  registry.RegisterInterface<IFirebaseMessagingService>(IFirebaseMessagingService::kTypeName)
      .Base<framework::IAsyncCoreService>();
  registry.Register<AndroidFirebaseCrashlyticsService>(AndroidFirebaseCrashlyticsService::kTypeName)
      .Base<framework::ICoreService>()
      .Base<IFirebaseCrashlyticsService>();
  registry.Register<AndroidFirebaseMessagingService>(AndroidFirebaseMessagingService::kTypeName)
      .Base<framework::ICoreService>()
      .Base<IFirebaseMessagingService>();
}

}  // namespace sdk
