#pragma once

namespace platform {

// Registers the native classes the ad and analytics SDK calls: the analytics, crash-reporting
// and remote-config wrappers, the device utility class, the audience network's settings, the
// Android bundle, array, exception and main-thread classes and the phone maker's ads plug-in.
// The SDK stand-ins without native classes (mediation, attribution, social network,
// connectivity) are engine modules made on first use.
void InstallSdkStandIns();

}  // namespace platform
