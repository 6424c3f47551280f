/*
 * Decides whether a button may react, from its own state and the CanvasGroups on its object and
 * every ancestor; one non-interactable group refuses it.
 */
#include "engine/ui/button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas_group.hpp"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Transform* at = &GetTransform(); at; at = at->Parent())
    for (const CanvasGroup* group : at->GetGameObject().GetComponents<CanvasGroup>())
      if (!group->interactable) return false;
  return true;
}

}  // namespace engine
