/*
 * Gives the program one UI event dispatcher that outlives scene loads, unless configuration
 * declines it.
 */
#include "src/framework/input/input_service.hpp"

#include <memory>

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/standalone_input_module.hpp"
#include "src/framework/config/config_tools.hpp"

namespace framework {

void InputService::InitializeService() {
  std::shared_ptr<framework::Config> config = ConfigTools::TryLoadConfig();
  const auto node = config ? config->GetDeserializedPropertyTree<InputConfig>(InputConfig::kKey) : std::make_shared<InputConfig>();
  // Only a node that is present can decline: a missing config uses the default of true, and a null
  // node also goes on to creation.
  if (node && !node->createEventSystem) return;
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(object);
  eventSystem_ = object->AddComponent<engine::EventSystem>();
  object->AddComponent<engine::StandaloneInputModule>();
}

void InputService::DeinitializeService() {
  // Null when creation was declined, so there is nothing to destroy.
  if (engine::EventSystem* system = eventSystem_.Get()) engine::Destroy(&system->GetGameObject());
}

}  // namespace framework
