#pragma once

namespace platform {

// Registers the native classes the ad and analytics SDK calls: the current activity (a phone),
// the analytics, crash-reporting, messaging and remote-config wrappers, the device utility class,
// the audience network's settings, the Android bundle, array, exception and main-thread classes
// and the phone maker's ads plug-in. The SDK stand-ins without native classes (mediation,
// attribution, social network) are engine modules made on first use.
void InstallSdkStandIns();

}  // namespace platform
