#include "src/run/presentation/stunt_button.hpp"

#include "engine/physics/collider.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/presentation/bike_animations.hpp"

namespace game {

engine::Ref<StuntButton> StuntButton::instance_;

StuntButton* StuntButton::Instance() { return CachedInstance(instance_); }

void StuntButton::SetState(bool stuntsAllowed) {
  if (engine::GameObject* active = activeTexture.Get()) active->SetActive(stuntsAllowed);
  if (engine::GameObject* inactive = inactiveTexture.Get()) inactive->SetActive(!stuntsAllowed);
  if (engine::Collider* collider = GetGameObject().GetComponent<engine::Collider>()) collider->SetEnabled(stuntsAllowed);
}

void StuntButton::Subscribe(BikeAnimations&) {}

void StuntButton::ReleaseEffect() {}

}  // namespace game
