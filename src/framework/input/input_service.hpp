#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/event_system.hpp"
#include "src/framework/config/config_node.hpp"
#include "src/framework/core/core_service.hpp"
#include "src/framework/core/facade_services.hpp"

namespace framework {

// The "inputConfig" node.
class InputConfig : public ConfigNode {
 public:
  static constexpr const char* kKey = "inputConfig";
  bool createEventSystem = true;
  [[nodiscard]] std::string Key() const override { return kKey; }
  static void DescribeFields(FieldList<InputConfig>& fields) {
    fields.Add<&InputConfig::createEventSystem>("createEventSystem");
    fields.Base<ConfigNode>();
  }
};

// Creates, unless "inputConfig" says otherwise, the persistent "Event System" object with the
// engine's UI event dispatcher and its standalone input module, so every scene's UI gets
// touches without a dispatcher of its own. `Deinitialize` destroys that object.
class InputService final : public CoreService, public IInputService {
 public:
  static constexpr const char* kTypeName = "Orvantis.Input.InputService";
  static constexpr const char* kObjectName = "Event System";

  [[nodiscard]] engine::EventSystem* EventSystem() const override { return eventSystem_.Get(); }

 protected:
  void InitializeService() override;
  void DeinitializeService() override;

 private:
  engine::Ref<engine::EventSystem> eventSystem_;
};

}  // namespace framework
