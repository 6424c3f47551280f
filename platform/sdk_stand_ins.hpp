#pragma once

namespace platform {

// Registers the native classes the ad and analytics SDK calls: the current activity (a phone),
// the analytics, crash-reporting, messaging and remote-config wrappers, the device utility class, the
// audience network's settings and the Android bundle and array classes. The SDK stand-ins
// without native classes (mediation, attribution, social network) are engine modules made on
// first use.
void InstallSdkStandIns();

}  // namespace platform
