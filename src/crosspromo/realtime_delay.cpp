#include "src/crosspromo/realtime_delay.hpp"

#include "src/framework/core/core.hpp"
#include "src/framework/host/component_host_service.hpp"

namespace crosspromo {

framework::Task<void> DelayRealtime(float seconds) {
  framework::TaskSource<void> source;
  framework::Task<void> task = source.GetTask();
  framework::IComponentHostService* host = framework::Core::ComponentHost();
  if (host == nullptr) {
    source.SetResult();
    return task;
  }
  // The host keeps the callback, and with it the source, until the wait fires; a host that is
  // deinitialised first stops the wait, and once the host is gone the task ends broken.
  host->InvokeAfterRealtime(framework::MakeHostCallback([source]() mutable { source.SetResult(); }), seconds);
  return task;
}

}  // namespace crosspromo
