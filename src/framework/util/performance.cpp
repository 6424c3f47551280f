/*
 * Measures the time between a start and an end call that use the same key, and logs the result.
 * Start times live in one mutex-guarded map shared by all threads, so a measurement may end on
 * another thread than it began on. Ending removes the key, which can then be started again.
 */
#include "src/framework/util/performance.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "src/framework/logging/log.hpp"

namespace framework {

namespace {

struct Executions {
  std::mutex mutex;
  // Start times in ticks of 100 ns.
  std::map<std::string, std::int64_t, std::less<>> registeredExecutions;
};

Executions& State() {
  static Executions executions;
  return executions;
}

// The steady clock keeps intervals unaffected by changes to the system time.
std::int64_t NowTicks() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Performance::StartExecution(std::string_view key) {
  Executions& state = State();
  {
    std::lock_guard lock(state.mutex);
    // A repeated start keeps the first start time.
    if (state.registeredExecutions.find(key) == state.registeredExecutions.end()) {
      state.registeredExecutions.emplace(std::string(key), NowTicks());
      return;
    }
  }
  Log::InfoFormat("The key {0} already is measured. ignoring", key);
}

void Performance::EndExecution(std::string_view key) {
  Executions& state = State();
  std::int64_t started = 0;
  {
    std::lock_guard lock(state.mutex);
    auto it = state.registeredExecutions.find(key);
    if (it != state.registeredExecutions.end()) {
      started = it->second;
      state.registeredExecutions.erase(it);
    } else {
      // Marks an unknown key, so the message is logged after the lock is released.
      started = -1;
    }
  }
  if (started < 0) {
    Log::InfoFormat("The key {0} already not being currently measured. ignoring", key);
    return;
  }
  // 5,000,000 ticks give 0.5 seconds, about 30 frames.
  const double seconds = static_cast<double>(NowTicks() - started) / 1e7;
  Log::InfoFormat("Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames", key, seconds, seconds / 0.016666668);
}

}  // namespace framework
