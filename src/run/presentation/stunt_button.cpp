/*
 * Gives the stunt button its two looks and hands out components of its own object. Each is looked
 * up on first use and kept; a lookup that finds nothing is tried again at the next call.
 */
#include "src/run/presentation/stunt_button.hpp"

#include "engine/physics/collider.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/button_effect.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<StuntButton> StuntButton::instance_;

StuntButton* StuntButton::Instance() { return CachedInstance(instance_); }

ButtonObserver* StuntButton::Observer() {
  if (!observer_) observer_ = GetGameObject().GetComponent<ButtonObserver>();
  return observer_.Get();
}

ButtonEffect* StuntButton::Effect() {
  if (!effect_) effect_ = GetGameObject().GetComponent<ButtonEffect>();
  return effect_.Get();
}

void StuntButton::SetState(bool stuntsAllowed) {
  if (engine::GameObject* active = activeTexture.Get()) active->SetActive(stuntsAllowed);
  if (engine::GameObject* inactive = inactiveTexture.Get()) inactive->SetActive(!stuntsAllowed);
  // SetState does its own lookup, so it needs no earlier call; without a collider just the looks
  // change.
  if (!collider_) collider_ = GetGameObject().GetComponent<engine::Collider>();
  if (engine::Collider* collider = collider_.Get()) collider->SetEnabled(stuntsAllowed);
}

}  // namespace game
