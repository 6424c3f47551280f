#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// What the platform answers to an advertising-identifier request.
struct AdvertisingIdentifierInfo {
  std::string advertisingIdentifier;
  bool trackingEnabled = false;
  std::string error;  // empty on success
};

// Stand-in of the platform's asynchronous advertising-identifier request. By default the
// device cannot serve the request at all. Tests and the headless player choose the answer and
// its timing: at once (inside the request call), after a delay (from a platform thread, as a
// real device answers), or when `AnswerPending` is called (from the caller's thread). Only the
// first answer to a request is delivered. Safe from any thread.
class AdvertisingIdentifier {
 public:
  using Callback = std::function<void(const AdvertisingIdentifierInfo&)>;

  enum class Mode { CannotServe, AnswerAtOnce, AnswerAfterDelay, AnswerManually };

  // Starts a request; false when the platform cannot serve it (the callback is never called).
  static bool RequestAdvertisingIdentifierAsync(Callback callback);

  static void SetMode(Mode mode);
  static void SetAnswer(AdvertisingIdentifierInfo answer);
  static void SetDelay(std::chrono::milliseconds delay);
  // Answers every waiting request of the manual mode on the calling thread.
  static void AnswerPending();
  [[nodiscard]] static std::size_t PendingRequests();
  [[nodiscard]] static int RequestCount();
  // Back to "cannot serve": forgets waiting requests and waits for delayed answers in flight.
  static void Reset();
};

}  // namespace platform
