/*
 * Fills the native bridge's registry by running each group's installer, then adds two SilentClass
 * instances directly under their own names. NativeBridge::Reset forgets registered classes, so
 * this has to run again after it before calls by class name can succeed.
 */
#include "platform/sdk_stand_ins.hpp"

#include <memory>

#include "platform/ads/remote_config.hpp"
#include "platform/device/android_activity.hpp"
#include "platform/device/device_utils.hpp"
#include "platform/firebase/firebase_analytics.hpp"
#include "platform/huawei/huawei_ads.hpp"
#include "platform/firebase/firebase_messaging.hpp"
#include "platform/native/android_objects.hpp"
#include "platform/native/android_threads.hpp"
#include "platform/native/native_bridge.hpp"

namespace platform {

void InstallSdkStandIns() {
  InstallAndroidObjects();
  AndroidActivity::Install();
  FirebaseAnalytics::Install();
  FirebaseMessaging::Install();
  DeviceUtils::Install();
  RemoteConfig::Install();
  HuaweiAds::Install();
  InstallAndroidThreads();
  NativeBridge::RegisterClass(kCrashlyticsClass, std::make_shared<SilentClass>());
  NativeBridge::RegisterClass(kAdSettingsClass, std::make_shared<SilentClass>());
}

}  // namespace platform
