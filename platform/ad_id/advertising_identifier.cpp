/*
 * Answers advertising-identifier requests from one process-wide state that the setters prepare. A
 * request is counted and then handled by the current mode: refused, answered inside the call,
 * handed to a sleeping thread, or queued until AnswerPending. One mutex guards the state, and
 * callbacks run with it released, so a callback may itself start a request or change the settings.
 */
#include "platform/ad_id/advertising_identifier.hpp"

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct StandIn {
  std::mutex mutex;
  AdvertisingIdentifier::Mode mode = AdvertisingIdentifier::Mode::CannotServe;
  AdvertisingIdentifierInfo answer{"00000000-0000-0000-0000-000000000000", false, ""};
  std::chrono::milliseconds delay{50};
  std::vector<AdvertisingIdentifier::Callback> pending;
  std::vector<std::thread> inFlight;
  int requestCount = 0;

  ~StandIn() { JoinAll(); }

  void JoinAll() {
    // The threads are moved out under the lock and joined after it, because a delayed callback
    // that calls back into this class needs the mutex; joining while holding it would deadlock.
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex);
      threads.swap(inFlight);
    }
    for (std::thread& thread : threads)
      if (thread.joinable()) thread.join();
  }
};

StandIn& State() {
  static StandIn state;
  return state;
}

}  // namespace

bool AdvertisingIdentifier::RequestAdvertisingIdentifierAsync(Callback callback) {
  StandIn& state = State();
  std::unique_lock lock(state.mutex);
  // Refused requests count too.
  ++state.requestCount;
  switch (state.mode) {
    case Mode::CannotServe:
      return false;
    case Mode::AnswerAtOnce: {
      const AdvertisingIdentifierInfo answer = state.answer;
      lock.unlock();
      if (callback) callback(answer);
      return true;
    }
    case Mode::AnswerAfterDelay:
      // The thread owns copies of the answer and delay, so a later SetAnswer or SetDelay affects
      // only later requests.
      state.inFlight.emplace_back([callback = std::move(callback), answer = state.answer, delay = state.delay] {
        std::this_thread::sleep_for(delay);
        if (callback) callback(answer);
      });
      return true;
    case Mode::AnswerManually:
      state.pending.push_back(std::move(callback));
      return true;
  }
  return false;
}

void AdvertisingIdentifier::SetMode(Mode mode) {
  std::lock_guard lock(State().mutex);
  State().mode = mode;
}

void AdvertisingIdentifier::SetAnswer(AdvertisingIdentifierInfo answer) {
  std::lock_guard lock(State().mutex);
  State().answer = std::move(answer);
}

void AdvertisingIdentifier::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(State().mutex);
  State().delay = delay;
}

void AdvertisingIdentifier::AnswerPending() {
  StandIn& state = State();
  std::vector<Callback> waiting;
  AdvertisingIdentifierInfo answer;
  {
    std::lock_guard lock(state.mutex);
    // The swap empties the queue before any callback runs, so a request queued by a callback waits
    // for the next AnswerPending.
    waiting.swap(state.pending);
    answer = state.answer;
  }
  for (Callback& callback : waiting)
    if (callback) callback(answer);
}

std::size_t AdvertisingIdentifier::PendingRequests() {
  std::lock_guard lock(State().mutex);
  return State().pending.size();
}

int AdvertisingIdentifier::RequestCount() {
  std::lock_guard lock(State().mutex);
  return State().requestCount;
}

void AdvertisingIdentifier::Reset() {
  StandIn& state = State();
  // Joining must come before the lock, since JoinAll takes the same non-recursive mutex.
  state.JoinAll();
  std::lock_guard lock(state.mutex);
  state.mode = Mode::CannotServe;
  state.answer = AdvertisingIdentifierInfo{"00000000-0000-0000-0000-000000000000", false, ""};
  state.delay = std::chrono::milliseconds{50};
  state.pending.clear();
  state.requestCount = 0;
}

}  // namespace platform
