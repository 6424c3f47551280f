/*
 * Nested holds stay silent: only the steps 0 to 1 and 1 to 0 raise an event, after the value has
 * changed.
 */
#include "src/framework/util/semaphore.hpp"

#include "src/framework/diagnostics/exceptions.hpp"

namespace framework {

void Semaphore::Raise() {
  if (++value_ == 1) Locked.Raise();
}

bool Semaphore::Release() {
  if (value_ == 0) {
    Exceptions::Throw(InvalidOperationException("Semaphore exception: Value is 0 when trying to release"));
    return false;
  }
  if (--value_ == 0) Unlocked.Raise();
  return true;
}

}  // namespace framework
