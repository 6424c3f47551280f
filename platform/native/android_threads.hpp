#pragma once

namespace platform {

// Registers stand-ins of `java.lang.Exception` (made with a message) and of the main thread as
// `android.os.Looper` reaches it: the static "getMainLooper" gives the looper, whose
// "getThread" gives the thread, whose "getUncaughtExceptionHandler" gives its handler. The
// handler's "uncaughtException" is recorded by the bridge and does nothing else, so a test
// crash never ends the program.
void InstallAndroidThreads();

}  // namespace platform
