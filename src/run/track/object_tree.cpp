/*
 * Walks the transform hierarchy recursively, children before parent when activating and parent
 * before children when deactivating.
 */
#include "src/run/track/object_tree.hpp"

namespace game {

namespace {
void SetChildren(engine::GameObject& object, bool active) {
  for (engine::Transform* child : object.GetTransform().Children()) {
    engine::GameObject& childObject = child->GetGameObject();
    if (active) {
      SetChildren(childObject, active);
      childObject.SetActive(active);
    } else {
      // With A over B over C, A's call turns B off, then recurses to C.
      childObject.SetActive(active);
      SetChildren(childObject, active);
    }
  }
}
}  // namespace

void SetActiveWithChildren(engine::GameObject& root, bool active) {
  if (active) {
    SetChildren(root, true);
    root.SetActive(true);
  } else {
    root.SetActive(false);
    SetChildren(root, false);
  }
}

}  // namespace game
