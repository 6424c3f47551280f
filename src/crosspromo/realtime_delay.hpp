#pragma once

#include "src/framework/threading/task.hpp"

namespace crosspromo {

// Completes after `seconds` of the engine's real time (which runs on while the game is paused),
// through the host's `InvokeAfterRealtime`: on the main thread, in a later frame. Ends with
// `BrokenTaskError` when the host goes away first, and at once when there is no host.
[[nodiscard]] framework::Task<void> DelayRealtime(float seconds);

}  // namespace crosspromo
