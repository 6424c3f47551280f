#include "src/crosspromo/realtime_delay.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/host/component_host_service.hpp"

namespace crosspromo {

framework::Task<void> DelayRealtime(float seconds) {
  framework::TaskSource<void> source;
  framework::Task<void> task = source.GetTask();
  framework::IComponentHostService* host = framework::Core::ComponentHost();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (host == nullptr || engine == nullptr) {
    source.SetResult();
    return task;
  }
  const double due = engine->GetClock().RealtimePrecise() + seconds;
  const std::int64_t startFrame = engine->GetClock().FrameCount();
  // The handler holds its own subscription and drops it when it fires, which ends it.
  auto subscription = std::make_shared<engine::Subscription>();
  *subscription = host->FrameUpdate().Subscribe([source, due, startFrame, subscription]() mutable {
    engine::Engine* live = engine::Engine::CurrentOrNull();
    if (!subscription || live == nullptr || live->GetClock().FrameCount() <= startFrame || live->GetClock().RealtimePrecise() < due)
      return;
    source.SetResult();
    subscription.reset();
  });
  return task;
}

}  // namespace crosspromo
